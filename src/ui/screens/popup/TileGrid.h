#pragma once

#include <QList>
#include <QWidget>

class TableTile;

/// The table grid's content: tiles of one width in as many columns as the width holds, rows
/// 8 apart, growing as high as its rows need so that a scroll area around it scrolls them.
class TileGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TileGrid)
public:
    static constexpr int TILE_WIDTH = 120;
    static constexpr int GAP = 8;

    explicit TileGrid(QWidget *parent = nullptr);

    /// Replaces the tiles (the old ones are deleted); the grid takes the new ones as children.
    void setTiles(const QList<TableTile *> &tiles);
    const QList<TableTile *> &tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columnsFor(int width) const;
    void place();

    QList<TableTile *> m_tiles;
};
