/*
 * Drives the service against a scripted peer on the local machine and checks the exact bytes it
 * sends, how it judges what comes back, and how failures reach the callback, the toast and the
 * failed signal. Most network tests queue an answer, send through a helper that records replies
 * and failure texts, and then let the event loop run until the result is in. Other tests call the
 * request, reply, payload and handler queue code directly, without a connection. The service, its
 * limits, the configured host and port, and the label tables are shared by the tests, so whatever
 * a test changes there has to be reset before the next one depends on it.
 */
#include "ScriptedPeer.h"
#include "SilentListener.h"
#include "TestSupport.h"
#include "amf/AmfWriter.h"
#include "app/AppConfig.h"
#include "service/ServiceControl.h"
#include "util/LabelUtil.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QString CANNOT_CONNECT = QStringLiteral("无法连接服务器!");

/// What one request saw: its replies, its failure texts, and the announcements it caused.
struct Outcome
{
    // Lists instead of flags, so that a callback running twice shows as a second entry. A failure
    // may carry an empty text, so tests count the entries to see whether one was reported.
    QList<PosReply> replies;
    QStringList failures;
};

/// Sends a request of the given type with a fixed request number, recording the outcome.
void sendRecorded(Outcome &outcome, const QString &type = QStringLiteral("Probe"),
                  const ServiceControl::Fill &fill = {})
{
    // The outcome is captured by reference and must live until the request has ended. The fill
    // function is copied, because it runs only when the connection is made, after this helper has
    // returned.
    ServiceControl::i()->send(
        type,
        [fill](PosRequest &request) {
            // Replaces the number taken from the clock, so that the written document is the same
            // on every run.
            request.setRequestId(QStringLiteral("260101120000"));
            if (fill)
                fill(request);
        },
        [&outcome](const PosReply &reply) { outcome.replies.append(reply); },
        [&outcome](const QString &text) { outcome.failures.append(text); });
}
} // namespace

class TestServiceControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Some tests shorten these limits on the shared service; the defaults must be back before the
    // next test or row.
    void init()
    {
        ServiceControl::i()->setConnectTimeout(ServiceControl::CONNECT_TIMEOUT);
        ServiceControl::i()->setMaxReplySize(ServiceControl::MAX_REPLY_SIZE);
    }

    // A request still running would otherwise emit its signals and toasts into the next test.
    void cleanup() { QTRY_VERIFY(noRequestInFlight()); }

    // Compares the whole document as bytes, so indentation, element order and the form of empty
    // elements are fixed here as well as the values.
    void writesTheEnvelopeAndEveryValueFormByteForByte()
    {
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply("<PosResponse/>"));
        Outcome outcome;
        sendRecorded(outcome, QStringLiteral("PdaLogin"), [](PosRequest &request) {
            // Adds the server_version attribute to the root element; a request that does not set
            // it is written without the attribute, as the TableDetail test shows.
            request.setServerVersion(ServiceControl::REQUIRE_SERVER_VERSION);
            // Covers each way of writing a value once. Text escapes markup but leaves quotes
            // alone, an absent text becomes a self-closing element, while empty CDATA keeps an
            // empty section. A boolean is written as true or false, a flag as 1 or 0. A repeated
            // value gives one element for each entry and none for an empty list, so "Never" does
            // not occur in the expected bytes, while a joined list becomes one element with
            // commas.
            request.text(QStringLiteral("Waiter"), QStringLiteral("a<b>&\"c\" 点"))
                .text(QStringLiteral("Absent"), QString())
                .emptyNull(QStringLiteral("TasteDemand"), QString())
                .emptyNull(QStringLiteral("Method"), QStringLiteral("蒸"))
                .cdata(QStringLiteral("Note"), QStringLiteral("x]]>y & <z>"))
                .cdata(QStringLiteral("EmptyNote"), QString())
                .integer(QStringLiteral("ProductId"), -42)
                .real(QStringLiteral("Quantity"), 2.0)
                .real(QStringLiteral("Price"), 0.5)
                .boolean(QStringLiteral("OpenTable"), true)
                .boolean(QStringLiteral("Closed"), false)
                .flag(QStringLiteral("IsMany"), true)
                .flag(QStringLiteral("IsFew"), false)
                .repeated(QStringLiteral("ProductBillItemId"),
                          {QStringLiteral("a"), QStringLiteral("b")})
                .repeated(QStringLiteral("Never"), {})
                .joined(QStringLiteral("PrintItemIds"),
                        {QStringLiteral("11"), QStringLiteral("12")})
                .child(QStringLiteral("ProductItem"),
                       [](PosElements &item) {
                           // Children nest through functions of their own, and each level adds two
                           // spaces: ProductItem stands at two, Name at four and Flag at six.
                           item.text(QStringLiteral("Name"), QStringLiteral("套餐"));
                           item.child(QStringLiteral("ChildProductItem"),
                                      [](PosElements &c) { c.integer(QStringLiteral("Flag"), 3); });
                       })
                .child(QStringLiteral("Nothing"), {});
        });
        QTRY_COMPARE(outcome.replies.size(), 1);

        // Non-ASCII text is spelled as UTF-8 bytes in hex escapes. Such an escape takes in every
        // hex digit that follows it, so a letter from a to f directly after one would change the
        // byte. The Note line shows how "]]>" is divided between two CDATA sections, since it
        // would end a single one.
        const QByteArray expected = "<PosRequest type=\"PdaLogin\" encoding=\"base64\" "
                                    "server_version=\"119\">\n"
                                    "  <RequestId>260101120000</RequestId>\n"
                                    "  <Waiter>a&lt;b&gt;&amp;\"c\" \xe7\x82\xb9</Waiter>\n"
                                    "  <Absent/>\n"
                                    "  <TasteDemand/>\n"
                                    "  <Method>\xe8\x92\xb8</Method>\n"
                                    "  <Note><![CDATA[x]]]]><![CDATA[>y & <z>]]></Note>\n"
                                    "  <EmptyNote><![CDATA[]]></EmptyNote>\n"
                                    "  <ProductId>-42</ProductId>\n"
                                    "  <Quantity>2</Quantity>\n"
                                    "  <Price>0.5</Price>\n"
                                    "  <OpenTable>true</OpenTable>\n"
                                    "  <Closed>false</Closed>\n"
                                    "  <IsMany>1</IsMany>\n"
                                    "  <IsFew>0</IsFew>\n"
                                    "  <ProductBillItemId>a</ProductBillItemId>\n"
                                    "  <ProductBillItemId>b</ProductBillItemId>\n"
                                    "  <PrintItemIds>11,12</PrintItemIds>\n"
                                    "  <ProductItem>\n"
                                    "    <Name>\xe5\xa5\x97\xe9\xa4\x90</Name>\n"
                                    "    <ChildProductItem>\n"
                                    "      <Flag>3</Flag>\n"
                                    "    </ChildProductItem>\n"
                                    "  </ProductItem>\n"
                                    "  <Nothing/>\n"
                                    "</PosRequest>";
        // The message ends with one zero byte. It is added as a counted array because appending an
        // empty literal would add nothing. Comparing with a list of one also shows that the
        // request was sent once.
        QCOMPARE(peer.requests(), QList<QByteArray>{expected + QByteArray(1, '\0')});
    }

    void noteAndTextArriveUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        // The value contains the end sequence three times, twice in a row at the end, so each
        // occurrence has to be split.
        QTest::newRow("cdata end sequence") << QStringLiteral("a]]>b]]>]]>");
        // The "&amp;" at the end is plain text here. Its ampersand must be escaped again, or it
        // would come back as a single "&".
        QTest::newRow("markup characters") << QStringLiteral("<&>\"' ; &amp;");
        QTest::newRow("carriage return and line feed") << QStringLiteral("a\r\nb\tc");
        // This character takes two UTF-16 units, which must be written as one code point and not
        // as two halves.
        QTest::newRow("outside the basic plane") << QStringLiteral("菜\U0001F35C");
    }

    // Writes a request and reads it back with the reply parser, without a connection, so both
    // sides have to agree on escaping.
    void noteAndTextArriveUnchanged()
    {
        QFETCH(QString, value);
        PosRequest request(QStringLiteral("Probe"));
        request.cdata(QStringLiteral("Note"), value).text(QStringLiteral("Text"), value);
        const PosReply parsed = PosReply::parse(request.toXml().toUtf8());
        QVERIFY2(parsed.isWellFormed(), qPrintable(parsed.error()));
        QCOMPARE(parsed.text(QStringLiteral("Text")), value);
        // A parser turns a raw carriage return inside CDATA into a line feed, as XML says.
        QCOMPARE(parsed.text(QStringLiteral("Note")), QString(value).replace(u"\r\n"_qs, u"\n"_qs));
    }

    // The expected text is the shortest one that reads back as the same number. The sum of 0.1 and
    // 0.2 needs all 17 digits, because "0.3" would name a different double. Negative zero loses
    // its sign, and the tiny value is written out in digits while the huge one uses an exponent.
    void writesRealsInTheirShortestForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integral") << 2.0 << "2";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("binary fraction") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("money") << 1234567.89 << "1234567.89";
        QTest::newRow("tiny") << 1e-7 << "0.0000001";
        QTest::newRow("huge") << 1e21 << "1e+21";
    }

    void writesRealsInTheirShortestForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PosElements::realText(value), text);
        // QCOMPARE allows doubles a tiny relative difference, so the exact text above is the
        // stricter of the two checks.
        QCOMPARE(PosElements::realText(value).toDouble(), value);
    }

    // Shows that send() keeps the fill function and runs it only once the connection is made, so
    // the document holds the values of that moment and not those of the call.
    void buildsTheDocumentWhenTheConnectionIsMade()
    {
        // Stands in for the current time, from which the request number is built when the fill
        // function sets none.
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply("<R/>"));
        // Captured by reference below on purpose, so that the later change can be seen in the
        // document.
        QString table = QStringLiteral("A1");
        bool replied = false;
        ServiceControl::i()->send(
            QStringLiteral("TableDetail"),
            [&table](PosRequest &r) { r.text(QStringLiteral("TableNo"), table); },
            [&replied](const PosReply &) { replied = true; });
        // Changed after the call, before the connection is made.
        table = QStringLiteral("B2");
        clock.set(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 6)));
        QTRY_VERIFY(replied);
        // The number is the time as two digits each for year, month, day, hour, minute and second.
        // 2026-01-02 03:04:06 gives 260102030406, and an ending of 05 would mean that the time of
        // the call had been used.
        QCOMPARE(peer.document(0),
                 QStringLiteral("<PosRequest type=\"TableDetail\" encoding=\"base64\">\n"
                                "  <RequestId>260102030406</RequestId>\n"
                                "  <TableNo>B2</TableNo>\n"
                                "</PosRequest>"));
    }

    void judgesTheReply_data()
    {
        QTest::addColumn<QByteArray>("message");
        // Null and empty mean different things in this column: null expects a success, an empty
        // text expects a failure without a message.
        QTest::addColumn<QString>("failure"); // null: a success reply
        QTest::newRow("code 0 with message is a failure")
            << QByteArray("<PosResponse><ResultCode>0</ResultCode>"
                          "<ResultMessage>密码错误</ResultMessage></PosResponse>")
            << QStringLiteral("密码错误");
        QTest::newRow("code without message is a failure with empty text")
            << QByteArray("<R><ResultCode>E1</ResultCode></R>") << QStringLiteral("");
        // The message alone does not make a failure; what counts is a ResultCode with content.
        QTest::newRow("empty code is a success") << QByteArray(
            "<R><ResultCode></ResultCode><ResultMessage>x</ResultMessage><X>1</X></R>")
                                                 << QString();
        QTest::newRow("no code is a success") << QByteArray("<R><X>1</X></R>") << QString();
        QTest::newRow("any root name is accepted")
            << QByteArray("<?xml version=\"1.0\"?>\n<Whatever a=\"1\">\n  <X>1</X>\n"
                          "</Whatever>\n")
            << QString();
        // Only a direct child of the root is read as the result code.
        QTest::newRow("code nested below a child is not read")
            << QByteArray("<R><X><ResultCode>1</ResultCode></X></R>") << QString();
        // The wrong end tag comes after a code was already opened, yet the parse failure decides
        // the text that is reported.
        QTest::newRow("malformed document")
            << QByteArray("<R><ResultCode>1</R>") << QStringLiteral("服务器返回的数据格式不正确!");
        // Nothing before the terminator is treated as a malformed document, not as a success
        // without a code.
        QTest::newRow("empty message")
            << QByteArray() << QStringLiteral("服务器返回的数据格式不正确!");
    }

    void judgesTheReply()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, failure);
        ToastRecorder toasts;
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply(message));
        Outcome outcome;
        sendRecorded(outcome);
        // Waits for the end of the request and not for a reply or a failure, so the same line
        // serves both kinds of row.
        QTRY_VERIFY(noRequestInFlight());

        // Tests for null because the row with an empty failure text would pass for a success with
        // isEmpty().
        if (failure.isNull()) {
            QCOMPARE(outcome.replies.size(), 1);
            // Each success row carries a 1 in X. In the row with the nested code it is the text of
            // the inner ResultCode, since text() includes what lies deeper.
            QCOMPARE(outcome.replies.first().text(QStringLiteral("X")), QStringLiteral("1"));
            QVERIFY(outcome.failures.isEmpty());
            QVERIFY(toasts.messages.isEmpty());
            QCOMPARE(failed.size(), 0);
        } else {
            QVERIFY(outcome.replies.isEmpty());
            // One failure is reported three ways with the same text: to the callback, as a toast
            // and as the data of the failed signal.
            QCOMPARE(outcome.failures, QStringList{failure});
            QCOMPARE(toasts.messages, QStringList{failure});
            QCOMPARE(failed.size(), 1);
            const auto event = failed.first().first().value<ServiceEvent>();
            QCOMPARE(event.type, ServiceEvent::FAIL);
            QCOMPARE(event.data, failure);
        }
    }

    void takesTheFirstMessageAndIgnoresWhatFollows()
    {
        ScriptedPeer peer;
        peer.serve();
        // The length is given because the literal contains the terminator itself and would
        // otherwise end there: 15 bytes of document, the zero byte and 4 bytes of "<Bad" make 20.
        // If the tail were parsed too, the reply would be malformed.
        peer.enqueue(ScriptedPeer::Answer::raw(QByteArray("<R><X>1</X></R>\0<Bad", 20)));
        Outcome outcome;
        sendRecorded(outcome);
        QTRY_COMPARE(outcome.replies.size(), 1);
        QCOMPARE(outcome.replies.first().text(QStringLiteral("X")), QStringLiteral("1"));
    }

    void reportsConnectionFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        // The rows expect the translated text that the test puts into the label table, not the
        // Chinese source text.
        const QString cannotReach = QStringLiteral("Cannot reach the server!");
        QTest::newRow("refused") << "refused" << cannotReach;
        QTest::newRow("connect time limit") << "timeout" << cannotReach;
        // The server was reached: saying it was not would send the waiter looking for a cable.
        QTest::newRow("reply past the size bound") << "bound"
                                                   << "The server's reply is too large!";
        // Cut to 16 bits, the port would reach the server, which would answer.
        QTest::newRow("port beyond 65535") << "wrapped" << cannotReach;
        QTest::newRow("port 0") << "zero" << cannotReach;
    }

    // Each kind prepares the peer, the port or a limit in its own way, and all of them must then
    // end in exactly one failure, one toast and one signal.
    void reportsConnectionFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        // The toast text goes through the table "ServiceControl".
        LabelUtil::tables()[QStringLiteral("ServiceControl")][CANNOT_CONNECT] =
            QStringLiteral("Cannot reach the server!");
        LabelUtil::tables()[QStringLiteral("ServiceControl")]
                           [QStringLiteral("服务器返回的数据过大!")] =
                               QStringLiteral("The server's reply is too large!");
        ToastRecorder toasts;
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        ScriptedPeer peer;
        SilentListener silent;
        // Set here because the refused, timeout and zero rows do not start the scripted peer.
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        if (kind == u"refused") {
            AppConfig::i()->port = unusedLocalPort();
        } else if (kind == u"timeout") {
            QVERIFY(silent.isSilent());
            AppConfig::i()->port = silent.port();
            ServiceControl::i()->setConnectTimeout(150);
        } else if (kind == u"wrapped") {
            peer.serve();
            peer.enqueue(ScriptedPeer::Answer::reply("<R/>"));
            // Cut to 16 bits this is the peer's own port again: 50000 + 65536 = 115536 would
            // become 50000. The answer queued above would then arrive as a reply and reveal it.
            AppConfig::i()->port = peer.port() + 65536;
        } else if (kind == u"zero") {
            AppConfig::i()->port = 0;
        } else {
            peer.serve();
            ServiceControl::i()->setMaxReplySize(1000);
            // Sent without a terminator, so the service has to go on collecting bytes.
            peer.enqueue(ScriptedPeer::Answer::raw(QByteArray(600, 'x')));
        }
        Outcome outcome;
        sendRecorded(outcome);
        if (kind == u"bound") {
            QTRY_COMPARE(peer.requests().size(), 1);
            // Gives a failure that comes too early the time to show itself before the check for
            // none.
            QTest::qWait(50);
            QVERIFY(outcome.failures.isEmpty()); // 600 bytes are still within the bound
            // Brings the total to 1200 bytes, over the bound of 1000. Neither part exceeds it
            // alone, so this shows that the bound applies to the collected message.
            peer.answer(0, ScriptedPeer::Answer::raw(QByteArray(600, 'y')));
        }
        QTRY_COMPARE(outcome.failures.size(), 1);
        QTRY_VERIFY(noRequestInFlight());
        // Removed ahead of the comparisons, since a failed one leaves the function at once and the
        // translations would then reach later tests that expect the Chinese texts.
        LabelUtil::tables().remove(QStringLiteral("ServiceControl"));

        // Checked again now that the request has ended, to catch a second report that came after
        // the first.
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY(!outcome.failures.first().isEmpty());
        QVERIFY(outcome.replies.isEmpty());
        if (kind == u"wrapped")
            QVERIFY(peer.requests().isEmpty());
        QCOMPARE(toasts.messages, QStringList{toast});
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().value<ServiceEvent>().data, toast);
    }

    void serverClosingWithoutReplyIsReportedAsUnanswered_data()
    {
        QTest::addColumn<QByteArray>("partial");
        QTest::newRow("nothing sent") << QByteArray();
        // Stops in the middle of an end tag and has no terminator. The code in it must not be
        // judged.
        QTest::newRow("part of a reply sent") << QByteArray("<R><ResultCode>1</Resu");
    }

    void serverClosingWithoutReplyIsReportedAsUnanswered()
    {
        // The request went out and nothing came back: the waiter must hear that the outcome
        // is not known, not silence.
        QFETCH(QByteArray, partial);
        ToastRecorder toasts;
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::hold());
        Outcome outcome;
        sendRecorded(outcome);
        // The connection may be closed only after the request has arrived; otherwise the row would
        // not show a request whose outcome is unknown.
        QTRY_COMPARE(peer.requests().size(), 1);
        peer.answer(0, ScriptedPeer::Answer::raw(partial));
        peer.answer(0, ScriptedPeer::Answer::close());
        QTRY_VERIFY(noRequestInFlight());
        const QString unknown = QStringLiteral("服务器没有回应，操作结果未知，请核对后再试");
        QVERIFY(outcome.replies.isEmpty());
        // Both rows expect the same text, so a partial reply is treated like none at all.
        QCOMPARE(outcome.failures, QStringList{unknown});
        QCOMPARE(toasts.messages, QStringList{unknown});
        QCOMPARE(failed.size(), 1);
    }

    // Two requests are open together and answered in reverse, so a reply matched by order of
    // sending would reach the wrong callback.
    void eachReplyBelongsToItsOwnConnection()
    {
        ScriptedPeer peer;
        peer.serve();
        Outcome first;
        Outcome second;
        sendRecorded(first, QStringLiteral("First"));
        sendRecorded(second, QStringLiteral("Second"));
        QTRY_COMPARE(peer.requests().size(), 2);
        // Connections may arrive in either order, so the type attribute tells which index belongs
        // to the second request; 1 minus that index is the first.
        const int secondIndex = peer.document(0).contains(u"type=\"Second\""_qs) ? 0 : 1;
        peer.answer(secondIndex, ScriptedPeer::Answer::reply("<R><Who>second</Who></R>"));
        QTRY_COMPARE(second.replies.size(), 1);
        QVERIFY(first.replies.isEmpty());
        peer.answer(1 - secondIndex, ScriptedPeer::Answer::reply("<R><Who>first</Who></R>"));
        QTRY_COMPARE(first.replies.size(), 1);
        QCOMPARE(first.replies.first().text(QStringLiteral("Who")), QStringLiteral("first"));
        QCOMPARE(second.replies.first().text(QStringLiteral("Who")), QStringLiteral("second"));
    }

    void readsDirectChildrenByName()
    {
        const PosReply reply =
            PosReply::parse("<R><Id>1</Id><Id>2</Id><Empty/><Nested><Id>9</Id>t</Nested></R>");
        // The 9 inside Nested is left out because only direct children are listed. For a name that
        // occurs twice, text() gives the first value.
        QCOMPARE(reply.all(QStringLiteral("Id")), (QStringList{u"1"_qs, u"2"_qs}));
        QCOMPARE(reply.text(QStringLiteral("Id")), QStringLiteral("1"));
        // has() is needed to tell an empty element from a missing one, because comparing QStrings
        // treats null and empty as equal.
        QVERIFY(reply.has(QStringLiteral("Empty")));
        QCOMPARE(reply.text(QStringLiteral("Empty")), QStringLiteral(""));
        QVERIFY(reply.text(QStringLiteral("Missing")).isNull());
        QVERIFY(reply.all(QStringLiteral("Missing")).isEmpty());
        // Text of inner elements is joined with the element's own in document order: 9 from the
        // inner Id, then t.
        QCOMPARE(reply.text(QStringLiteral("Nested")), QStringLiteral("9t"));
    }

    void decodesPayloads_data()
    {
        const QByteArray amf = AmfWriter::write(QVariant::fromValue(
            AmfObject::dynamicObject({{u"waiter_code"_qs, u"007"_qs}, {u"id"_qs, 7}})));
        // Puts a line break after every four characters. It works from the end so that an
        // insertion does not shift the places still to come: with 12 characters it inserts at 8,
        // then at 4.
        QString broken = QString::fromLatin1(amf.toBase64());
        for (qsizetype at = broken.size() - 4; at > 0; at -= 4)
            broken.insert(at, u"\r\n"_qs);
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("empty") << u""_qs << false;
        QTest::newRow("only line breaks") << u"\n\n"_qs << false;
        QTest::newRow("plain") << QString::fromLatin1(amf.toBase64()) << true;
        QTest::newRow("split over lines") << broken << true;
        // Two values are written one after the other before encoding; the first is returned and
        // the rest ignored.
        QTest::newRow("bytes after the value")
            << QString::fromLatin1(QByteArray(amf + AmfWriter::write(u"more"_qs)).toBase64())
            << true;
        QTest::newRow("not AMF") << u"//8="_qs << false;
    }

    void decodesPayloads()
    {
        QFETCH(QString, text);
        QFETCH(bool, decodes);
        const QVariant value = ServiceControl::fromBase64(text);
        // Absent, blank and undecodable texts all give an invalid QVariant here, so this call does
        // not tell them apart.
        QCOMPARE(value.isValid(), decodes);
        if (decodes) {
            const AmfObject object = Amf::toObject(value);
            QCOMPARE(object.value(u"waiter_code"), QVariant(u"007"_qs));
            QCOMPARE(object.value(u"id"), QVariant(7));
        }
        // Through a reply, and with the decoder's error text for what does not decode.
        const PosReply reply = PosReply::parse("<R><Pos>" + text.toUtf8() + "</Pos></R>");
        QCOMPARE(reply.payload(u"Pos"_qs).isValid(), decodes);
        // Only this row counts as an error. A missing or blank payload also has no value, but
        // decodePayload() still reports ok() for it.
        const bool undecodable = QTest::currentDataTag() == QByteArrayLiteral("not AMF");
        QCOMPARE(PosReply::decodePayload(text).ok(), !undecodable);
    }

    // Handlers are kept by name, and say() runs those of one name in the order they were added.
    void handlerQueuesRunInOrderUntilCleared()
    {
        QStringList ran;
        ServiceControl::listen(u"refresh"_qs, [&ran] { ran << u"a"_qs; });
        ServiceControl::listen(u"refresh"_qs, [&ran] { ran << u"b"_qs; });
        ServiceControl::listen(u"other"_qs, [&ran] { ran << u"other"_qs; });
        ServiceControl::say(u"refresh"_qs);
        QCOMPARE(ran, (QStringList{u"a"_qs, u"b"_qs}));

        ServiceControl::clearHandlerQueue(u"refresh"_qs);
        // Clearing a name that has no handlers must do nothing, and in particular leave the other
        // queues alone.
        ServiceControl::clearHandlerQueue(u"never listened"_qs);
        ServiceControl::say(u"refresh"_qs);
        // Still runs after "refresh" was cleared, which adds the third entry, while the say()
        // before it adds none.
        ServiceControl::say(u"other"_qs);
        QCOMPARE(ran, (QStringList{u"a"_qs, u"b"_qs, u"other"_qs}));
        // The queues are reached through static calls and outlast this test, while the handler
        // refers to the local list. It has to be removed before that list is destroyed.
        ServiceControl::clearHandlerQueue(u"other"_qs);
    }

    // Null and empty both give the fallback, which is an empty text if none is passed; other text
    // comes back unchanged.
    void emptyNullFallsBackOnAbsentOrEmpty()
    {
        QCOMPARE(ServiceControl::emptyNull(QString()), QStringLiteral(""));
        QCOMPARE(ServiceControl::emptyNull(u""_qs, u"-"_qs), QStringLiteral("-"));
        QCOMPARE(ServiceControl::emptyNull(u"x"_qs, u"-"_qs), QStringLiteral("x"));
    }
};

// Runs without a GUI but with an event loop, which the waiting checks need for the sockets to make
// progress.
QTEST_GUILESS_MAIN(TestServiceControl)
#include "tst_servicecontrol.moc"
