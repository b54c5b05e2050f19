#include "UiVersion.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Orvanta %1").arg(QLatin1String(orvantaUiVersion())));
    label.resize(1280, 800);
    label.show();
    return app.exec();
}
