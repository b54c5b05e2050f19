/*
 * Stacks one button per name and reports a tap as chosen with the button's index. A tap does not
 * move the highlight by itself; that takes a call of setCurrent.
 */
#include "StatusChoiceBox.h"

#include "component/LinkButton.h"
#include "style/FormStyle.h"

namespace {
constexpr int PAD = 10;
constexpr int GAP = 8;
} // namespace

StatusChoiceBox::StatusChoiceBox(const QStringList &names, const QStringList &objectNames,
                                 QWidget *parent)
    : ZembraArrowGroup(parent)
{
    setObjectName(QStringLiteral("statusBox"));
    setBgColor(QColor(0xCC, 0xCC, 0xCC));
    int y = PAD;
    for (int i = 0; i < names.size(); ++i) {
        LinkButton *button =
            FormStyle::button(this, objectNames.value(i), names.at(i), FormStyle::NEUTRAL);
        button->setGeometry(PAD, y, BOX_WIDTH - 2 * PAD, FormStyle::FIELD_HEIGHT);
        y += FormStyle::FIELD_HEIGHT + GAP;
        connect(button, &LinkButton::clicked, this, [this, i] { Q_EMIT chosen(i); });
        m_buttons.append(button);
    }
    // The loop leaves one GAP too many below the last button, so it is taken off before the
    // padding and the radius are added.
    setFixedSize(BOX_WIDTH, y - GAP + PAD + radius());
    setCurrent(0);
}

// Emits nothing; an index outside the list leaves every button neutral.
void StatusChoiceBox::setCurrent(int index)
{
    m_current = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setColorIndex(i == index ? FormStyle::GREEN : FormStyle::NEUTRAL);
}
