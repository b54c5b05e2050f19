// Writes the synthetic "PdaInit" reply that bench_catalogue loads to a file, so that any other
// decoder can be timed on exactly the same bytes:
//     make_catalogue_reply OUT.xml PRODUCTS

#include "CatalogueGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = args.size() == 3;
    const int products = ok ? args.at(2).toInt(&ok) : 0;
    if (!ok || products < 1) {
        std::fprintf(stderr, "usage: make_catalogue_reply OUT.xml PRODUCTS\n");
        return 2;
    }
    const QByteArray reply =
        CatalogueGenerator::pdaInitReply(CatalogueGenerator::shapeFor(products));
    QFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly) || out.write(reply) != reply.size() || !out.flush()) {
        std::fprintf(stderr, "make_catalogue_reply: cannot write %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(out.errorString()));
        return 1;
    }
    std::printf("%s: %lld bytes, %d products\n", qPrintable(args.at(1)),
                static_cast<long long>(reply.size()), products);
    return 0;
}
