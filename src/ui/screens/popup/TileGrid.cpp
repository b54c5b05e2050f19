/*
 * Lays tiles out row by row and reports the height they need. New tiles and resizes both end in
 * place(), which shares columnsFor() with heightForWidth(), so positions and height agree.
 */
#include "TileGrid.h"

#include "TableTile.h"

TileGrid::TileGrid(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::setTiles(const QList<TableTile *> &tiles)
{
    // The old tiles die first, so the new list must not contain any of them.
    qDeleteAll(m_tiles);
    m_tiles = tiles;
    for (TableTile *tile : std::as_const(m_tiles)) {
        tile->setParent(this);
        tile->show();
    }
    place();
    updateGeometry();
}

int TileGrid::columnsFor(int width) const
{
    // The added GAP makes up for the last column having none: 504 gives 512 / 128 = 4 columns, 503
    // gives 3.
    return qMax(1, (width + GAP) / (TILE_WIDTH + GAP));
}

int TileGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 9 tiles in 4 columns make 3 rows, 166 high.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows == 0 ? 0 : rows * TableTile::HEIGHT + (rows - 1) * GAP;
}

QSize TileGrid::sizeHint() const
{
    const int width = 4 * TILE_WIDTH + 3 * GAP;
    return QSize(width, heightForWidth(width));
}

void TileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void TileGrid::place()
{
    const int columns = columnsFor(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        m_tiles.at(i)->setGeometry(column * (TILE_WIDTH + GAP), row * (TableTile::HEIGHT + GAP),
                                   TILE_WIDTH, TableTile::HEIGHT);
    }
    setMinimumHeight(heightForWidth(width()));
}
