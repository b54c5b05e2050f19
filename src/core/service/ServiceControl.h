#pragma once

#include "PosReply.h"
#include "PosRequest.h"
#include "ServiceConnection.h"
#include "ServiceEvent.h"
#include "app/Singleton.h"
#include "event/ANEPrintEvent.h"
#include "object/AccountInfoObject.h"
#include "object/CompanyInfoObject.h"
#include "object/ResRegisterInfoObject.h"
#include "object/RoomRegisterInfoObject.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ArrayCollection;
class CheckOutTableObject;
class ProductBillItemModel;
class ResDiscountModel;
class ResOrderModel;
class ResRegisterModel;
class ResTableModel;

/// The client of the POS server. Every request runs on a TCP connection of its own to
/// AppConfig's host and port; its operation returns at once and later calls either its result
/// callback or its failure callback (one text), on the user-interface thread. Every failure is
/// also shown in the toast and announced with failed(); every successful reply of the request
/// types announces completed().
///
/// Request types live in one source file per family (ServiceControlLogin.cpp, ...); each one
/// is a call of send() with its type name, the elements it writes and its reply handler.
///
/// A request may belong to an owner (see ownedBy): a page destroyed while its request is
/// in flight hears nothing of it, while the toast, the announcements and the session state
/// still follow the reply. requestsInFlight() and idle() tell when nothing is pending.
class ServiceControl final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceControl)
public:
    static ServiceControl *i() { return Singleton::getInstance<ServiceControl>(); }

    /// The server version this client requires, sent with the login requests.
    static constexpr int REQUIRE_SERVER_VERSION = 119;
    static constexpr int CONNECT_TIMEOUT = 5000;
    /// How long a sent request waits for its reply by default. A restaurant's Wi-Fi that drops
    /// an answer, or a server that accepted the connection and then hangs, must end in words
    /// the waiter can act on, not in a screen that waits for ever.
    static constexpr int REPLY_TIMEOUT = 15000;
    /// The largest reply taken: a catalogue of 10,000 products is about 20 MB, so this leaves a
    /// margin of half as much again while keeping a runaway reply from taking the memory.
    static constexpr qsizetype MAX_REPLY_SIZE = qsizetype(32) * 1024 * 1024;

    using Callback = std::function<void()>;
    using Failure = std::function<void(const QString &text)>;
    /// Adds a request's elements; runs when the connection is made, so every value it reads
    /// (the logged-in user, a cart) is taken at that moment.
    using Fill = std::function<void(PosRequest &request)>;
    /// Handles a success reply. It decodes what it needs, may toast, announces completed()
    /// and then calls the caller's result callback, or reports a failure with reportFailure.
    using Handler = std::function<void(const PosReply &reply)>;

    // Results handed to callers. Ownership moves to the callback: a record in its
    // std::unique_ptr, an observable list (with its QObject records as its children) in its
    // std::unique_ptr, a plain list of QObject records as one pointer each; Q_GADGET records
    // are values. Include the record's header where the callback is written.
    template<class T> using Records = std::vector<std::unique_ptr<T>>;
    using RegisterResult = std::function<void(std::unique_ptr<ResRegisterModel> record)>;
    using RegistersResult = std::function<void(Records<ResRegisterModel> records)>;
    using RegisterInfosResult = std::function<void(QList<ResRegisterInfoObject> records)>;
    using OrderResult = std::function<void(std::unique_ptr<ResOrderModel> record)>;
    using CardResult = std::function<void(const QString &cardTypeId, const QString &cardUserName)>;
    using ClockProductsResult = std::function<void(std::unique_ptr<ArrayCollection> waiters,
                                                   bool manualTurns, bool isTechnicians)>;
    using TechProductsResult = std::function<void(std::unique_ptr<ArrayCollection> waiters,
                                                  std::unique_ptr<ArrayCollection> products)>;
    using DiscountRulesResult = std::function<void(Records<ResDiscountModel> records)>;
    using RoomsResult = std::function<void(QList<RoomRegisterInfoObject> records)>;
    using CompaniesResult = std::function<void(QList<CompanyInfoObject> records)>;

    /// How a request ended, as requestEnded() tells.
    enum class RequestEnd {
        Handled, ///< a reply (success or failure) was handled, or a failure found before sending
        ConnectionFailed, ///< no connection in time, refused, an error before sending, a bad port
        ClosedWithoutReply, ///< the server closed the connection without a whole reply
        /// Sent, then no reply: none within the reply time limit, or the connection broke. The
        /// server may have carried the request out.
        Unanswered,
        ReplyTooLarge, ///< the reply grew past maxReplySize()
    };
    Q_ENUM(RequestEnd)

    /// Runs start; every request operation it starts belongs to owner (as a timer's callback
    /// belongs to the context of QTimer::singleShot): if the owner is destroyed before the
    /// request ends, the operation's result and failure callbacks are skipped, while the toast,
    /// completed()/failed() and the changes to the session state happen as they would
    /// otherwise. Calls nest (the innermost owner counts); a null owner makes the requests
    /// started inside unowned again. A request only remembers its owner weakly.
    ///     server->ownedBy(this, [&] { server->getTableDetail(tableNo, [this](auto list) { ... });
    ///     });
    void ownedBy(QObject *owner, const std::function<void()> &start);

    ServiceControl();

    /// Requests sent and not ended yet, counting failures found before sending that are still
    /// waiting to be reported. A request counts until its callbacks have run. The photo sync is
    /// not counted.
    int requestsInFlight() const { return m_inFlight; }

    /// Sends one request of the given type: connects, then builds the document (fill, then a
    /// fresh RequestId when fill set none) and sends it; on the reply either reports a failure
    /// (failure reply, or a reply that is not a document) or calls the handler. A connection
    /// failure (a port outside 1..65535 included) is reported with the translated "无法连接服务器!"
    /// and onFailure receives the error's description. A request that was sent and got no
    /// answer (none within the reply deadline, the connection broken or closed by the server)
    /// is reported with unansweredText(type), and onFailure receives that text.
    void send(const QString &type, const Fill &fill, const Handler &handler,
              const Failure &onFailure = {});

    /// How one exchange of exchange() ended. `reply` is set when a whole reply arrived
    /// (end Handled; it may be a failure reply or not a document at all).
    using Exchanged =
        std::function<void(RequestEnd end, const PosReply *reply, const QString &description)>;
    /// Sends a message that is already framed, byte for byte, and hands its outcome to done
    /// without any toast or announcement: for a caller that decides itself what an outcome
    /// means (the order outbox resends the same bytes until the server has answered). Counted
    /// in requestsInFlight() like any request, under the reply deadline like any request.
    void exchange(const QByteArray &message, const Exchanged &done);

    /// While a failure callback of send() runs: how its request ended. Handled means the
    /// server answered (a refusal, or a reply that is not a document).
    RequestEnd failureEnd() const { return m_failureEnd; }
    /// While a failure callback of send() runs: whether the request was sent and then not
    /// answered (no reply in time, the connection broken or closed, a reply too large), so
    /// that the server may have carried it out.
    bool failureLeavesOutcomeUnknown() const
    {
        return m_failureEnd != RequestEnd::Handled && m_failureEnd != RequestEnd::ConnectionFailed;
    }

    /// The toast for a request of this type that was sent and not answered: for a request
    /// that changes something on the server, it says that the outcome is not known.
    static QString unansweredText(const QString &type);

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
    /// Writes the elements of a "PurchaseProducts" request: the waiter, the table, the
    /// open-table choice, the guest count and one ProductItem per line (its package components
    /// refreshed with updateChild first, as ChildProductItem children). The order outbox builds
    /// its message once with this and resends those bytes.
    static void writePurchase(PosRequest &request, const QString &waiter, const QString &tableNo,
                              const QList<ProductBillItemModel *> &lines, bool openTable,
                              double guestQuantity);
    /// Asks for the live status of the tables and refills ModelLocator's resTables in place
    /// (emptied, then the reply's tables appended). A blank tableNo is not sent.
    void refreshTableStatus(const Callback &onSuccess, const Failure &onFailure = {},
                            const QString &tableNo = QString());
    /// The registers of one table, as a list of ResRegisterModel.
    void getTableDetail(const QString &tableNo, const ListCallback &onResult,
                        const Failure &onFailure = {});
    /// Reverses a quantity of one bill item. The item's id is read when the connection is made
    /// (the id at the call when the item is gone by then). onFailure hears how the request
    /// failed: `answered` is false when the request may have reached the server without its
    /// answer reaching us, so the bill must be read again before the line is reversed again.
    using ReverseFailure = std::function<void(bool answered)>;
    void reverseProductItem(const QString &tableNo, const ProductBillItemModel *item,
                            double quantity, const QString &reason, const Callback &onResult = {},
                            const ReverseFailure &onFailure = {});
    /// The ids of the sold-out products, as a list of texts.
    void getSyncSoldOutProducts(const ListCallback &onResult, const Failure &onFailure = {});

    // The requests below follow one pattern: on a success reply the result is decoded, the
    // operation's toast (if any) shown, completed() announced, then the result callback called
    // (skipped when empty). An operation that takes a failure callback passes a failure reply
    // or connection failure on to it; the others report failures through the toast and
    // failed() only. Texts that may be absent go out as empty elements.

    // Register and table queries (ServiceControlRegisterQueries.cpp, ServiceControlTables.cpp).
    // Observable lists hold ResRegisterModel pointers, ResRegisterInfoObject or
    // AccountInfoObject values, or texts.
    void getCurrentVacancyTables(const ListCallback &onResult, const Failure &onFailure = {});
    void getCurrentRegisters(const ListCallback &onResult, const Failure &onFailure = {});
    void getCurrentRegisterInfos(const ListCallback &onResult, const Failure &onFailure = {});
    /// Without a register id nothing is sent and nothing called.
    void getRegisterDetail(const QString &registerId, const RegisterResult &onResult,
                           const Failure &onFailure = {});
    /// Without a register id nothing is sent and nothing called.
    void getRegisterAccounts(const QString &registerId, const ListCallback &onResult,
                             const Failure &onFailure = {});
    void getAllocationInfo(const QString &allocationId, const OrderResult &onResult,
                           const Failure &onFailure = {});
    void getUnionRegisters(const QString &registerId, const RegistersResult &onResult,
                           const Failure &onFailure = {});
    void getMainCandidates(const QString &registerId, const RegisterInfosResult &onResult,
                           const Failure &onFailure = {});
    void queryCardByNo(const QString &cardNo, const CardResult &onResult, const Failure &onFailure);

    // Register operations (ServiceControlRegisters.cpp, ServiceControlTables.cpp).
    /// "Register": opens a register on the table. A guest market id below 0 is left out; the
    /// card goes out a second time (as two CardNO) only when both card texts are given.
    void doRegister(const QString &tableNo, double guestCount, qint32 guestMarketId,
                    const QString &note, const Callback &onDone = {},
                    const QString &cardNo = QString(), const QString &cardTypeId = QString());
    void deleteRegister(const QString &registerId, const Callback &onDone = {});
    void moveRegister(const QString &registerId, const QString &toTableNo,
                      const Callback &onDone = {});
    void setMainRegister(const QString &registerId, const QString &mainRegisterId,
                         bool copyOwner = true, const Callback &onDone = {},
                         const Failure &onFailure = {});
    void splitUnionRegister(const QString &registerId, const Callback &onDone = {},
                            const Failure &onFailure = {});
    void modifyRegisterNote(const QString &registerId, const QString &note, qint32 guestCount,
                            const Callback &onDone = {});
    void clearTable(const QString &tableNo, const Callback &onDone);
    /// "LockTable" when the table's lock_waiter_id is 0, else "UnlockTable"; the type and the
    /// table number are read from the record at the call.
    void lockTable(const ResTableModel &table, const Callback &onDone);

    // Bill item operations (ServiceControlItems.cpp).
    void setProductQuantityAndPrice(const QString &tableNo, const QString &billItemId,
                                    double newPrice, double newQuantity, const Callback &onDone);
    void transferBillItem(const QString &tableNo, const QString &billItemId,
                          const Callback &onDone = {});
    void changeTransferStatus(const QString &tableNo, const QStringList &billItemIds,
                              double newSendStatus, const Callback &onDone = {});
    void freeProduct(const QString &tableNo, const QString &billItemId,
                     const Callback &onDone = {});
    void moveBillItem(const QString &fromRegisterId, const QString &toRegisterId,
                      const QStringList &billItemIds, const QString &note,
                      const Callback &onDone = {}, const Failure &onFailure = {});
    /// One SplitItem per id with the quantity at the same position. Lists of different
    /// lengths send nothing: the failure is reported (toast, failed(), onFailure) instead.
    void splitBillItems(const QString &registerId, const QStringList &billItemIds,
                        const QList<double> &quantities, const Callback &onDone,
                        const Failure &onFailure = {});

    // Timed and technician products (ServiceControlClockProducts.cpp). The three orders share
    // the type "PurchaseClockProducts"; the server tells them apart by what ProductItem holds.
    void purchaseClockProducts(const QString &registerId, qint32 productId, const QString &waiterId,
                               const QString &startTime, const QString &endTime, qint32 turnType,
                               const Callback &onDone, const Failure &onFailure = {});
    void purchaseTechProducts(const QString &registerId, qint32 productId, const QString &waiterId,
                              double quantity, const QString &note, const Callback &onDone,
                              const Failure &onFailure = {});
    void purchaseHandProducts(const QString &registerId, qint32 productId, double quantity,
                              const Callback &onDone, const Failure &onFailure = {});
    /// The waiters as decoded objects, and whether ManualTurns and IsTechnicians read exactly
    /// "true".
    void getClockProductsInfo(qint32 shiftId, const QString &registerId, qint32 productId,
                              const ClockProductsResult &onResult = {},
                              const Failure &onFailure = {});
    /// The waiters and the products as decoded objects.
    void getTechProductsInfo(const QString &registerId, const TechProductsResult &onResult = {},
                             const Failure &onFailure = {});
    void stopClockBillItem(const QString &registerId, const QString &billItemId,
                           const QString &endTime, const Callback &onDone = {});

    // Settlement (ServiceControlBilling.cpp). The check-out record's own request number and
    // waiter are sent, so a settlement sent again carries the same request number; its unset
    // amounts and empty texts are left out as each request allows.
    void checkOutTable(const CheckOutTableObject &checkOut, const Callback &onDone,
                       const Failure &onFailure = {});
    void checkOutTableMult(const CheckOutTableObject &checkOut, const Callback &onDone,
                           const Failure &onFailure = {});
    void interimBill(const QStringList &billItemIds, const QString &balanceNo, const QString &arNo,
                     const CheckOutTableObject &checkOut, const Callback &onDone,
                     const Failure &onFailure = {});

    // Discounts and the lists for settling (ServiceControlDiscounts.cpp).
    void discountRegister(const QString &registerId, double discountRatio, double discountBias,
                          const Callback &onDone, const Failure &onFailure = {});
    /// Sends the rule's id, read at the call.
    void discountRegisterByRule(const QString &registerId, const ResDiscountModel &rule,
                                const Callback &onDone, const Failure &onFailure = {});
    void batchDiscountItems(const QString &registerId, double discountRatio,
                            const QStringList &billItemIds, const QString &reason,
                            const Callback &onDone, const Failure &onFailure = {});
    void getDiscountRules(const QString &registerId, const DiscountRulesResult &onResult,
                          const Failure &onFailure = {});
    void getInHouseRooms(const RoomsResult &onResult, const Failure &onFailure = {});
    void getArCompanyList(const CompaniesResult &onResult, const Failure &onFailure = {});
    void getWriteOffCompanyList(const CompaniesResult &onResult, const Failure &onFailure = {});

    // Printing (ServiceControlPrinting.cpp). The server renders a register's detail bill or
    // balance bill; with the site's touchUsePrintInterface set it returns one print document
    // for the print host ("local"), otherwise print lines for the ESC/POS print queue ("net").
    // Item ids are joined by "," (an empty list sends an empty PrintItemIds).

    /// Print lines are announced with anePrint() for a native print extension instead of
    /// going to the print queue; then no result callback is called and no drawer is opened.
    /// Off at start; nothing in the application turns it on.
    static inline bool useANE = false;

    /// localPrintTableDetail or netPrintTableDetail, by the site's touchUsePrintInterface.
    void printTableDetail(const QString &registerId, const QStringList &itemIds = {},
                          const Callback &result = {}, const Failure &onFailure = {});
    /// "GetPrintRegisterDetailXML": the reply's PrintXML goes to the print host. A reply
    /// without a PrintXML that is a document prints nothing and is reported as a failure.
    void localPrintTableDetail(const QString &registerId, const QStringList &itemIds = {},
                               const Callback &result = {}, const Failure &onFailure = {});
    /// "GetPrintRegisterDetailInfo": the reply's PrintLines go to the print queue.
    void netPrintTableDetail(const QString &registerId, const QStringList &itemIds = {},
                             const Callback &result = {}, const Failure &onFailure = {});
    /// localPrintTableBalanceBill or netPrintTableBalanceBill, chosen the same way. Failures
    /// reach the caller through the toast and failed() only.
    void printTableBalanceBill(const QString &registerId, const QStringList &itemIds,
                               const QString &balanceNo, const QString &arNo,
                               const Callback &result = {});
    /// "GetPrintRegisterBalanceXML", handled as localPrintTableDetail.
    void localPrintTableBalanceBill(const QString &registerId, const QStringList &itemIds,
                                    const QString &balanceNo, const QString &arNo,
                                    const Callback &result = {});
    /// "GetPrintRegisterBalanceInfo", handled as netPrintTableDetail; after the result
    /// callback the cash drawer is opened.
    void netPrintTableBalanceBill(const QString &registerId, const QStringList &itemIds,
                                  const QString &balanceNo, const QString &arNo,
                                  const Callback &result = {});
    /// "GetPrintRegisterDetailInfo" with the item ids as one ready text; nothing is printed.
    void getPrintRegisterDetailInfo(const QString &registerId, const QString &itemIds,
                                    const Callback &success, const Failure &onFailure = {});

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
    /// How long a sent request waits for its reply (REPLY_TIMEOUT unless set); 0 waits as long
    /// as the connection lasts. A request that runs out of time ends Unanswered and is reported
    /// with unansweredText().
    int replyTimeout() const { return m_replyTimeout; }
    void setReplyTimeout(int milliseconds) { m_replyTimeout = milliseconds; }

Q_SIGNALS:
    /// A request type handled its success reply.
    void completed();
    /// A connection failure or failure reply; event.data is the text shown in the toast.
    void failed(const ServiceEvent &event);
    /// The number of requests in flight changed (after the ended request's callbacks ran).
    void requestsInFlightChanged(int count);
    /// The number of requests in flight went back to zero.
    void idle();
    /// One request ended, just before it stops counting as in flight; description is the
    /// connection error for ConnectionFailed and empty otherwise.
    void requestEnded(ServiceControl::RequestEnd end, const QString &description);
    /// A plain announcement sent by say().
    void announced(const QString &name);
    /// Print lines for a native print extension (useANE on); nothing in the application
    /// handles it.
    void anePrint(const ANEPrintEvent &event);

private:
    /// What a request remembers of the owner in force when it started.
    struct Ticket
    {
        QPointer<QObject> owner;
        bool owned = false;
    };
    /// Counts a request as in flight and notes its owner.
    Ticket startRequest();
    /// Runs the handling of a request's outcome with its owner's callbacks enabled or not.
    void handle(const Ticket &ticket, const std::function<void()> &work);
    /// Ends a request: requestEnded(), then the count goes down (idle() at zero).
    void endRequest(RequestEnd end, const QString &description = QString());
    /// Calls a caller's callback of the request being handled, unless it is empty or the
    /// request's owner is gone. Every result and failure callback is called through here.
    template<class F, class... Args> void deliver(const F &callback, Args &&...args) const
    {
        if (callback && !m_ownerGone)
            callback(std::forward<Args>(args)...);
    }
    /// Toast, failure announcement, then the failure callback (if any), all with the text.
    void reportFailure(const QString &text, const Failure &onFailure);
    void reportConnectionFailure(const QString &description, const Failure &onFailure);
    /// How a request whose connection failed ended.
    static RequestEnd endOf(ServiceConnection::Failure failure);
    /// Reports a request that ended without a reply (end other than Handled): the toast and
    /// failed() with the text for that end, the failure callback, then endRequest.
    void reportEnd(const Ticket &ticket, const QString &type, RequestEnd end,
                   const QString &description, const Failure &onFailure);
    /// Opens the connection of one request; its outcome signals are the caller's to connect.
    ServiceConnection *openConnection(std::function<QByteArray()> build);
    void judge(const QByteArray &message, const Handler &handler, const Failure &onFailure);
    void sendLogin(const QString &type, const Fill &fill, const Callback &onLogin,
                   const Failure &onFailure);
    void runHandlerQueue(const QString &name);
    void sendLocalPrint(const QString &type, const Fill &fill, const Callback &result,
                        const Failure &onFailure);
    void sendNetPrint(const QString &type, const Fill &fill, bool openDrawer,
                      const Callback &result, const Failure &onFailure);
    /// Sends a request whose success hands the caller one value read from the reply:
    /// read(reply) makes it, completed() is announced, then onResult (when given) receives it.
    template<class Read, class Result>
    void sendQuery(const QString &type, const Fill &fill, Read read, const Result &onResult,
                   const Failure &onFailure)
    {
        send(
            type, fill,
            [this, read, onResult](const PosReply &reply) {
                auto value = read(reply);
                Q_EMIT completed();
                deliver(onResult, std::move(value));
            },
            onFailure);
    }
    /// A request whose success carries no result: the toast (the key translated when shown;
    /// none when empty), completed(), then onDone (ServiceControlCommands.cpp).
    void sendCommand(const QString &type, const Fill &fill, const QString &toastKey,
                     const Callback &onDone, const Failure &onFailure = {});
    /// Reports a failure found before anything was sent (the key translated when shown), once
    /// control is back in the event loop, so that the operation still returns before any
    /// callback runs.
    void reportLater(const QString &key, const Failure &onFailure);
    /// Adds Waiter, the logged-in waiter's code, read when the request is built.
    static void addWaiter(PosRequest &request);
    void sendCompanyList(const QString &type, const CompaniesResult &onResult,
                         const Failure &onFailure);

    int m_connectTimeout = CONNECT_TIMEOUT;
    qsizetype m_maxReplySize = MAX_REPLY_SIZE;
    int m_replyTimeout = REPLY_TIMEOUT;
    int m_inFlight = 0;
    RequestEnd m_failureEnd = RequestEnd::Handled; ///< see failureEnd()
    /// Set while the outcome of a request whose owner is gone is handled.
    bool m_ownerGone = false;
    /// The owner of the innermost ownedBy() running, if any.
    static inline QObject *s_owner = nullptr;
};
