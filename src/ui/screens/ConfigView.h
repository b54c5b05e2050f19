#pragma once

#include "frame/ZembraView.h"

class ChoiceGroup;
class MobileCheckBox;
class QLineEdit;

/// The settings screen, reached from the login screen: the POS server's address and port, the
/// interface language (applied at once, no restart), whether the menu leaves out sub product
/// types, and clearing the cached product photos so the next login fetches them again.
class ConfigView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigView)
public:
    /// Addresses shorter than this cannot name a server ("1.1.1.1" is the shortest).
    static constexpr int MIN_HOST_LENGTH = 7;

    explicit ConfigView(const ScreenContext &context);

    /// The port text read as the settings store keeps it: leading blanks skipped, then the
    /// leading decimal digits; 0 when the text does not begin with a number (or overflows).
    static int parsePort(const QString &text);
    /// Makes the locale the interface's at once: AppConfig's locale, then the translations.
    static void applyLocale(const QString &locale);
    /// Deletes the folder "orvanta" of the cache folder with everything in it.
    static void clearPhotos();

protected:
    void init() override;
    void createChildren() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void save();
    QString chosenLocale() const;

    QString m_initialHost;
    QString m_initialPort;
    QString m_initialLocale;
    bool m_initialIgnoreSubTypes = false;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_port = nullptr;
    ChoiceGroup *m_rb = nullptr;
    MobileCheckBox *m_checkSubType = nullptr;
};
