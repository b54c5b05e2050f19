#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class LinkButton;

/// A group of choices of which one is chosen, drawn as a row of buttons 48 high, 8 apart: the
/// chosen one filled, the others light. Each choice carries a value and is a LinkButton of its
/// own objectName, so it can be tapped like any button.
class ChoiceGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceGroup)
public:
    explicit ChoiceGroup(QWidget *parent = nullptr);

    /// Appends a choice with its caption and value, its button named name.
    void addChoice(const QString &name, const QString &caption, const QString &value);
    /// The value of the chosen choice, "" while none is chosen.
    QString value() const { return m_value; }
    /// Chooses the choice of that value; an unknown value chooses none.
    void setValue(const QString &value);

Q_SIGNALS:
    /// The user chose another choice.
    void changed(const QString &value);

private:
    void paintChoices();

    struct Choice
    {
        LinkButton *button;
        QString value;
    };
    QList<Choice> m_choices;
    QString m_value;
};
