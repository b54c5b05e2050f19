#pragma once

#include <QStringList>

/// Synthetic dish names for benchmarks: a cooking method or flavour, a main ingredient and a
/// dish form ("红烧牛肉面", "清炒豆角", "鸡蛋汤"), 2 to 6 characters, every one of GB 2312
/// level 1. The same count and seed give the same names on every run and machine. Names repeat
/// now and then (about 7400 distinct among 10000), as on menus that list a dish per size.
class ChineseNames final
{
public:
    static QStringList generate(int count, quint32 seed = 2312);

private:
    ChineseNames() = delete;
};
