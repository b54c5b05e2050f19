/*
 * Composes dish names by drawing words from three fixed tables with a seeded engine. The tables
 * are function-local statics, built on first use and shared by later calls. Each pick consumes one
 * engine output and takes it modulo the table's size, so the order and number of the words and the
 * sequence of the draws are part of the result: change one of them and the names for a given seed
 * change.
 */
#include "ChineseNames.h"

#include <QList>
#include <random>

using namespace Qt::StringLiterals;

namespace {

const QStringList &methods()
{
    static const QStringList words = {
        u"红烧"_s, u"清蒸"_s, u"爆炒"_s, u"糖醋"_s, u"香辣"_s, u"麻辣"_s, u"酸辣"_s, u"宫保"_s,
        u"鱼香"_s, u"水煮"_s, u"小炒"_s, u"白灼"_s, u"干锅"_s, u"铁板"_s, u"椒盐"_s, u"蒜蓉"_s,
        u"酱爆"_s, u"葱爆"_s, u"孜然"_s, u"凉拌"_s, u"清炒"_s, u"家常"_s, u"农家"_s, u"特色"_s,
        u"招牌"_s, u"秘制"_s, u"卤"_s,   u"炒"_s,   u"烧"_s,   u"蒸"_s,   u"煎"_s,   u"炸"_s,
        u"烤"_s,   u"拌"_s,   u"煮"_s,   u"熏"_s,   u"老"_s,
    };
    return words;
}

const QStringList &ingredients()
{
    static const QStringList words = {
        u"牛肉"_s, u"猪肉"_s, u"羊肉"_s, u"鸡丁"_s, u"鸡翅"_s, u"鸡"_s,     u"鸭"_s,   u"鹅"_s,
        u"鱼"_s,   u"虾"_s,   u"虾仁"_s, u"豆腐"_s, u"茄子"_s, u"土豆"_s,   u"白菜"_s, u"青菜"_s,
        u"排骨"_s, u"肥肠"_s, u"扇贝"_s, u"花生"_s, u"木耳"_s, u"蘑菇"_s,   u"黄瓜"_s, u"粉丝"_s,
        u"鸡蛋"_s, u"番茄"_s, u"里脊"_s, u"肉丝"_s, u"腰花"_s, u"带鱼"_s,   u"黄鱼"_s, u"莲藕"_s,
        u"冬瓜"_s, u"南瓜"_s, u"豆角"_s, u"玉米"_s, u"年糕"_s, u"西兰花"_s, u"鸭血"_s, u"牛蛙"_s,
        u"猪蹄"_s, u"草鱼"_s, u"笋"_s,   u"菠菜"_s, u"芹菜"_s, u"韭菜"_s,   u"辣椒"_s, u"青椒"_s,
        u"洋葱"_s, u"山药"_s, u"腊肉"_s, u"香肠"_s, u"火腿"_s, u"羊排"_s,   u"牛排"_s, u"丸子"_s,
        u"肉末"_s, u"毛豆"_s, u"海带"_s, u"紫菜"_s, u"田螺"_s, u"鱼头"_s,   u"蛋"_s,   u"饺子"_s,
        u"包子"_s, u"馒头"_s,
    };
    return words;
}

const QStringList &forms()
{
    static const QStringList words = {
        u"面"_s,   u"饭"_s,   u"汤"_s,   u"粥"_s,   u"锅"_s,   u"羹"_s,   u"饼"_s,
        u"片"_s,   u"丝"_s,   u"丁"_s,   u"块"_s,   u"球"_s,   u"卷"_s,   u"条"_s,
        u"盖饭"_s, u"套餐"_s, u"拼盘"_s, u"炒饭"_s, u"拌面"_s, u"砂锅"_s, u"火锅"_s,
    };
    return words;
}

} // namespace

QStringList ChineseNames::generate(int count, quint32 seed)
{
    // mt19937 is specified bit for bit; the distributions of <random> are not, so the picks
    // use the raw engine output.
    std::mt19937 engine(seed);
    const auto pick = [&engine](const QStringList &words) -> const QString & {
        return words.at(static_cast<qsizetype>(engine() % static_cast<quint32>(words.size())));
    };

    QStringList names;
    names.reserve(count);
    while (names.size() < count) {
        // Shapes seen on menus: method + ingredient (+ form), ingredient + form.
        QString name;
        // Shape 0 is method + ingredient, 1 and 2 add a form, and 3 is ingredient + form, so about
        // half of the draws have three parts.
        const quint32 shape = engine() % 4;
        if (shape != 3)
            name += pick(methods());
        name += pick(ingredients());
        if (shape != 0)
            name += pick(forms());
        if (name.size() < 2)
            name += pick(forms());
        // A name over six characters is dropped and drawn anew, so the list still reaches count:
        // 红烧 + 西兰花 + 盖饭 has seven. The outputs it used stay consumed, which is as repeatable as
        // the rest.
        if (name.size() > 6)
            continue;
        names.append(name);
    }
    return names;
}
