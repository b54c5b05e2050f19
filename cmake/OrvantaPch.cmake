# The Qt and standard headers nearly every translation unit includes, precompiled once per
# library: parsing them dominates the build, more so on a machine with two cores.
set(ORVANTA_PCH_HEADERS
    <QByteArray> <QDateTime> <QHash> <QList> <QMetaObject> <QMetaProperty> <QObject>
    <QPointer> <QString> <QStringList> <QTcpServer> <QTcpSocket> <QTimer> <QVariant>
    <functional> <memory> <optional> <utility>)

function(orvanta_precompile target)
    target_precompile_headers(${target} PRIVATE ${ORVANTA_PCH_HEADERS} ${ARGN})
endfunction()
