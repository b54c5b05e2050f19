/*
 * Builds one LinkButton for each text from keys() and forwards its click as keyTapped() with that
 * text. The order of keys() is also the order of m_keys, from which resizeEvent() derives the row
 * and column of each key.
 */
#include "LetterKeyboard.h"

#include "component/LinkButton.h"

LetterKeyboard::LetterKeyboard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("letterList"));
    for (const QString &text : keys()) {
        auto *key = new LinkButton(this);
        key->setObjectName(QStringLiteral("key_") + text);
        key->setLabel(text);
        // Normal and over share one colour, so only a press changes the look of a key.
        for (const char *name : {"backColor", "backOverColor"})
            key->setStyle(QLatin1String(name), KEY_COLOR);
        key->setStyle(QStringLiteral("backDownColor"), 0x6A6A6A);
        key->setStyle(QStringLiteral("backAlpha"), 1.0);
        key->setStyle(QStringLiteral("fontSize"), 22);
        for (const char *name : {"textColor", "textOverColor", "textDownColor"})
            key->setStyle(QLatin1String(name), 0xFFFFFF);
        connect(key, &LinkButton::clicked, this, [this, text] { Q_EMIT keyTapped(text); });
        m_keys.append(key);
    }
}

QStringList LetterKeyboard::keys()
{
    QStringList all;
    for (char c = 'A'; c <= 'Z'; ++c)
        all.append(QString(QLatin1Char(c)));
    for (char c = '0'; c <= '9'; ++c)
        all.append(QString(QLatin1Char(c)));
    return all;
}

QSize LetterKeyboard::sizeHint() const
{
    // Rounds up to whole rows: 36 keys in 4 columns give 39 / 4 = 9 rows, so the hint is 288 by
    // 450.
    const int rows = int((m_keys.size() + COLUMNS - 1) / COLUMNS);
    return {COLUMNS * 72, rows * KEY_HEIGHT};
}

void LetterKeyboard::resizeEvent(QResizeEvent *)
{
    // A one-unit seam between keys keeps them apart on the dark panel without a border.
    const double keyWidth = width() / double(COLUMNS);
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const int column = int(i % COLUMNS);
        const int row = int(i / COLUMNS);
        // Both edges are rounded from the exact width, so errors do not add up: at width 290 the
        // columns start at 0, 72, 145 and 217, and the last one ends at 290.
        const int left = int(column * keyWidth);
        const int right = int((column + 1) * keyWidth);
        m_keys[i]->setGeometry(left, row * KEY_HEIGHT, right - left - 1, KEY_HEIGHT - 1);
    }
}
