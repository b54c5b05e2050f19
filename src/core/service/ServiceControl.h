#pragma once

#include "PosReply.h"
#include "PosRequest.h"
#include "ServiceEvent.h"
#include "app/Singleton.h"

#include <QVariantList>
#include <functional>
#include <memory>

class ArrayCollection;
class ProductBillItemModel;

/// The client of the POS server. Every request runs on a TCP connection of its own to
/// AppConfig's host and port; its operation returns at once and later calls either its result
/// callback or its failure callback (one text), on the user-interface thread. Every failure is
/// also shown in the toast and announced with failed(); every successful reply of the request
/// types announces completed().
///
/// Request types live in one source file per family (ServiceControlLogin.cpp, ...); each one
/// is a call of send() with its type name, the elements it writes and its reply handler.
class ServiceControl final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceControl)
public:
    static ServiceControl *i() { return Singleton::getInstance<ServiceControl>(); }

    /// The server version this client requires, sent with the login requests.
    static constexpr int REQUIRE_SERVER_VERSION = 119;
    static constexpr int CONNECT_TIMEOUT = 5000;
    static constexpr qsizetype MAX_REPLY_SIZE = qsizetype(64) * 1024 * 1024;

    using Callback = std::function<void()>;
    using Failure = std::function<void(const QString &text)>;
    /// Adds a request's elements; runs when the connection is made, so every value it reads
    /// (the logged-in user, a cart) is taken at that moment.
    using Fill = std::function<void(PosRequest &request)>;
    /// Handles a success reply. It decodes what it needs, may toast, announces completed()
    /// and then calls the caller's result callback, or reports a failure with reportFailure.
    using Handler = std::function<void(const PosReply &reply)>;

    ServiceControl();

    /// Sends one request of the given type: connects, then builds the document (fill, then a
    /// fresh RequestId when fill set none) and sends it; on the reply either reports a failure
    /// (failure reply, or a reply that is not a document) or calls the handler. A connection
    /// failure is reported with the translated "无法连接服务器!" and onFailure receives the
    /// error's description. A server that closes without replying ends the request silently.
    void send(const QString &type, const Fill &fill, const Handler &handler,
              const Failure &onFailure = {});

    // Login (ServiceControlLogin.cpp). The reply's waiter becomes ModelLocator's user.
    void doLogin(const QString &waiterNo, const QString &password, const Callback &onLogin,
                 const Failure &onFailure = {});
    void doTokenLogin(const QString &token, const Callback &onLogin, const Failure &onFailure = {});

    // Catalogue load (ServiceControlCatalogue.cpp): "PdaInit". The reply replaces the catalogue
    // of ModelLocator step by step (CatalogueLoader); then completed() and success. Failures
    // are toasted (and a failure reply or connection failure announced); there is no failure
    // callback. A reply that does not decode stops the load at that step, keeping the fields
    // replaced before it, and calls nothing.
    void initCache(const Callback &success, bool isMany = false);

    // Ordering (ServiceControlOrdering.cpp). A list handed to a result callback belongs to
    // the callback (its records are children of the list); one it does not keep is deleted.
    using ItemIdsCallback = std::function<void(const QString &itemIds)>;
    using ListCallback = std::function<void(std::unique_ptr<ArrayCollection> list)>;
    /// Sends the order lines (ProductBillItemModel members of lines, read and refreshed with
    /// updateChild when the connection is made) to the table; toasts "点单已成功发送" and
    /// passes the reply's ItemIds text (null when absent). An empty requestId sends a fresh one;
    /// a list deleted before the connection is made sends no lines.
    void purchaseProducts(const QString &tableNo, ArrayCollection *lines, bool openTable,
                          double guestQuantity, const ItemIdsCallback &onResult,
                          const Failure &onFailure = {}, const QString &requestId = QString());
    /// Asks for the live status of the tables and refills ModelLocator's resTables in place
    /// (emptied, then the reply's tables appended). A blank tableNo is not sent.
    void refreshTableStatus(const Callback &onSuccess, const Failure &onFailure = {},
                            const QString &tableNo = QString());
    /// The registers of one table, as a list of ResRegisterModel.
    void getTableDetail(const QString &tableNo, const ListCallback &onResult,
                        const Failure &onFailure = {});
    /// Reverses a quantity of one bill item; failures reach the caller only as toast and
    /// announcement. The item's id is read when the connection is made (the id at the call
    /// when the item is gone by then).
    void reverseProductItem(const QString &tableNo, const ProductBillItemModel *item,
                            double quantity, const QString &reason, const Callback &onResult = {});
    /// The ids of the sold-out products, as a list of texts.
    void getSyncSoldOutProducts(const ListCallback &onResult, const Failure &onFailure = {});

    /// The decoded value of a payload, or an invalid QVariant for an absent or empty text
    /// (and for one that does not decode; PosReply::decodePayload gives the error text).
    static QVariant fromBase64(const QString &text);
    /// The fallback when the text is absent or empty, else the text.
    static QString emptyNull(const QString &text, const QString &fallback = QString(""));
    /// The translation of a key in the table "ServiceControl".
    static QString t(const QString &key, const QVariantList &args = {});
    /// The waiter_code of the logged-in user, "" when nobody is logged in.
    static QString waiterCode();

    /// Appends the function to the queue of the announcement name.
    static void listen(const QString &name, const Callback &function);
    /// Announces the name from the client; every function queued for it runs, in queue order.
    static void say(const QString &name);
    /// Forgets the queue of the name; a name without a queue is ignored.
    static void clearHandlerQueue(const QString &name);

    /// Seams: the connection time limit and the reply bound of requests sent from now on.
    int connectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    qsizetype maxReplySize() const { return m_maxReplySize; }
    void setMaxReplySize(qsizetype bytes) { m_maxReplySize = bytes; }

Q_SIGNALS:
    /// A request type handled its success reply.
    void completed();
    /// A connection failure or failure reply; event.data is the text shown in the toast.
    void failed(const ServiceEvent &event);
    /// A plain announcement sent by say().
    void announced(const QString &name);

private:
    /// Toast, failure announcement, then the failure callback (if any), all with the text.
    void reportFailure(const QString &text, const Failure &onFailure);
    void reportConnectionFailure(const QString &description, const Failure &onFailure);
    void judge(const QByteArray &message, const Handler &handler, const Failure &onFailure);
    void sendLogin(const QString &type, const Fill &fill, const Callback &onLogin,
                   const Failure &onFailure);
    void runHandlerQueue(const QString &name);

    int m_connectTimeout = CONNECT_TIMEOUT;
    qsizetype m_maxReplySize = MAX_REPLY_SIZE;
};
