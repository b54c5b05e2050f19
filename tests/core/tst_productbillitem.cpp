/*
 * Checks the model of one ordered line on a bill: its defaults, its prices and totals, the texts
 * shown for it, and the component lines of a package. Products and modifiers come from a small
 * menu fixture that is rebuilt for each test, and a line finds them by id or code. Most tests set
 * a few fields through the setters, call the one method that derives something from them, and
 * compare the result. Component lines are made and refreshed by updateChild, so a test calls it
 * after it has changed the package line. Translations come from a shared label table, which is
 * emptied around each test.
 */
#include "MenuFixture.h"
#include "TestSupport.h"
#include "amf/AmfTypes.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ResModifierModel.h"
#include "util/CloneUtil.h"
#include "util/LabelUtil.h"
#include "util/NumberUtil.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The label table the model's own words are looked up in. While it is absent the Chinese keys
// themselves are shown, which itemDesc relies on when it expects 赠菜.
const QString table = QStringLiteral("ProductBillItemModel");

// A line of the product with the quantity; priced by setProduct unless told otherwise.
std::unique_ptr<ProductBillItemModel> lineOf(int productId, double quantity)
{
    // The product has to be in the catalogue, so a MenuFixture must be alive when this is called.
    // Setting the product also fills name, unit, price and orig_price.
    auto line = std::make_unique<ProductBillItemModel>();
    line->setProduct(MenuFixture::product(productId));
    line->setQuantity(quantity);
    return line;
}

// Keeps the order of the lines, so a comparison of names checks the order of the components too.
QStringList namesOf(const QList<ProductBillItemModel *> &lines)
{
    QStringList names;
    for (const ProductBillItemModel *line : lines)
        names << line->name;
    return names;
}

} // namespace

class TestProductBillItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_menu = std::make_unique<MenuFixture>();
        LabelUtil::tables().remove(table);
    }
    void cleanup()
    {
        // Without this reset the assignment in init would build the next fixture first and destroy
        // the old one afterwards, with both alive for a moment.
        m_menu.reset();
        LabelUtil::tables().remove(table);
    }

    void newLineHasFreshKeyNowAndInstantStatus()
    {
        const QDateTime instant(QDate(2024, 3, 5), QTime(12, 30, 15));
        FixedClock clock(instant);
        ProductBillItemModel first;
        ProductBillItemModel second;
        QVERIFY(!first.id.isEmpty());
        // The clock stands still for both lines, so the keys cannot be made from the time alone.
        QVERIFY(first.id != second.id);
        QCOMPARE(first.created_at, instant);
        QCOMPARE(first.send_status, ProductBillItemModel::TRANSFER_INSTANT);
        QCOMPARE(first.send_times, 0);
        QCOMPARE(first.is_reversed, false);
        QCOMPARE(first.price, 0.0);
        QCOMPARE(first.quantity, 0.0);
        QVERIFY(first.child_items.isEmpty());
        // The text goes down to the minute: the 15 seconds of the instant are dropped.
        QCOMPARE(first.createdAtDesc(), QStringLiteral("2024-03-05 12:30"));
        QCOMPARE(first.shortCreatedAtDesc(), QStringLiteral("12:30"));
    }

    // A constructor gives a new line a key, a date and a status. Values sent by the server must
    // replace all of these, or a stored line would lose its identity.
    void serverLineKeepsItsOwnIdDateAndComponents()
    {
        const QDateTime created(QDate(2024, 1, 2), QTime(8, 0));
        const AmfObject child =
            AmfObject::dynamicObject({{QStringLiteral("id"), QStringLiteral("C1")},
                                      {QStringLiteral("name"), QStringLiteral("鱼")}});
        const AmfObject server = AmfObject::dynamicObject(
            {{QStringLiteral("id"), QStringLiteral("B1")},
             {QStringLiteral("created_at"), created},
             {QStringLiteral("send_status"), 3},
             {QStringLiteral("child_items"), QVariantList{QVariant::fromValue(child)}}});
        // The converter returns a raw pointer that the caller has to delete, so it goes straight
        // into a unique_ptr.
        std::unique_ptr<ProductBillItemModel> line(
            CloneUtil::convertObject<ProductBillItemModel>(QVariant::fromValue(server)));
        QCOMPARE(line->id, QStringLiteral("B1"));
        QCOMPARE(line->created_at, created);
        QCOMPARE(line->send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(line->child_items.size(), 1);
        QCOMPARE(line->child_items.at(0)->id, QStringLiteral("C1"));
        // The converted component is a QObject child of its line and is deleted with it.
        QCOMPARE(line->child_items.at(0)->parent(), line.get());
    }

    void setProductTakesProductAndTodaysPrice()
    {
        auto line = lineOf(10, 1);
        QCOMPARE(line->product_id, 10);
        QCOMPARE(line->name, QStringLiteral("宫保鸡丁"));
        QCOMPARE(line->unit, QStringLiteral("份"));
        QCOMPARE(line->price, 20.0);
        QCOMPARE(line->orig_price, 20.0);
        QCOMPARE(line->pos_site_id, 0);
        QCOMPARE(line->getProduct(), MenuFixture::product(10));
        QCOMPARE(line->chargeServiceFee(), true);

        // getProduct searches by product_id when it is called and keeps no pointer from
        // setProduct. Once the product is gone it gives null, and the two permission methods
        // answer false instead of failing.
        line->product_id = 4711; // left the catalogue
        QCOMPARE(line->getProduct(), nullptr);
        QCOMPARE(line->chargeServiceFee(), false);
        QCOMPARE(line->allowDiscount(), false);
    }

    // A component's price is its share scaled by the package price over the base price of 10, and
    // its original price is scaled in the same way by the package's original price.
    void packagePricing_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("origPrice");
        QTest::addColumn<double>("fishPrice");
        QTest::addColumn<double>("fishOrigPrice");
        QTest::addColumn<double>("soupPrice");

        // Component shares for one package at its base price 10: fish 8, soup 2 (x2).
        QTest::newRow("base price") << 10.0 << 10.0 << 8.0 << 8.0 << 2.0;
        // The factor is 8 / 10, so fish gets 8 x 0.8 = 6.4 and soup 2 x 0.8 = 1.6. The original
        // price is still 10 and leaves fish at 8.
        QTest::newRow("80 percent") << 8.0 << 10.0 << 6.4 << 8.0 << 1.6;
        // The original price is not 0, so this is a real gift and the components cost 0. Compare
        // the last row, where both are 0.
        QTest::newRow("complimentary") << 0.0 << 10.0 << 0.0 << 8.0 << 0.0;
        QTest::newRow("base raised to 12") << 12.0 << 12.0 << 9.6 << 9.6 << 2.4;
        // Fish is 8 x 0.777 = 6.216, rounded to 6.22, and soup is 2 x 0.777 = 1.554, rounded to
        // 1.55. Each component is rounded by itself.
        QTest::newRow("each share rounded to cents") << 7.77 << 10.0 << 6.22 << 8.0 << 1.55;
        // Nothing to spread: the components keep their own products' prices.
        QTest::newRow("price and orig both 0") << 0.0 << 0.0 << 15.0 << 0.0 << 4.0;
    }
    void packagePricing()
    {
        QFETCH(double, fishPrice);
        QFETCH(double, fishOrigPrice);
        QFETCH(double, soupPrice);
        QFETCH(double, price);
        QFETCH(double, origPrice);
        auto line = lineOf(20, 2);
        line->setPrice(price);
        line->setOrigPrice(origPrice);
        line->setNote(QStringLiteral("快"));
        // Price, original price and note are read from the package line here, so they have to be
        // set before this call.
        line->updateChild();

        QCOMPARE(namesOf(line->child_items),
                 (QStringList{QStringLiteral("鱼"), QStringLiteral("汤")}));
        ProductBillItemModel *fish = line->child_items.at(0);
        ProductBillItemModel *soup = line->child_items.at(1);
        QCOMPARE(fish->quantity, 2.0);
        QCOMPARE(fish->orig_quantity, 2.0);
        QCOMPARE(fish->price, fishPrice);
        QCOMPARE(fish->orig_price, fishOrigPrice);
        // One package holds two soups, so two packages make four, while the single fish per
        // package gives two.
        QCOMPARE(soup->quantity, 4.0);
        QCOMPARE(soup->price, soupPrice);
        QCOMPARE(fish->note, QStringLiteral("快"));
        // The link to the package exists twice: as an id in the data and as the QObject parent
        // that owns the component.
        QCOMPARE(fish->parent_item_id, line->id);
        QCOMPARE(fish->parent(), line.get());
    }

    void updateChildRefreshesTheSameComponentLines()
    {
        auto line = lineOf(20, 2);
        line->setSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        line->table_no = QStringLiteral("A8");
        line->updateChild();
        // These copies hold pointers. Comparing them after the second updateChild shows that the
        // same objects are still in use, so that whoever holds a component keeps a valid one.
        const QList<ProductBillItemModel *> fixed = line->child_items;
        const QList<ProductBillItemModel *> optional = line->child_option_items;

        line->setQuantity(3);
        line->setNote(QStringLiteral("后上"));
        line->setSendStatus(ProductBillItemModel::TRANSFER_INSTANT);
        line->table_no = QStringLiteral("B2");
        line->updateChild();

        QCOMPARE(line->child_items, fixed);
        QCOMPARE(line->child_option_items, optional);
        // Two fixed components and one optional one. A higher number would mean that the second
        // call had left extra lines behind.
        QCOMPARE(line->children().size(), 3);
        QCOMPARE(fixed.at(0)->quantity, 3.0);
        // Three packages with two soups each make 6, while sub_option_quantity below stays at the
        // 2 of a single package.
        QCOMPARE(fixed.at(1)->quantity, 6.0);
        QCOMPARE(fixed.at(1)->sub_option_quantity, 2);
        QCOMPARE(fixed.at(0)->note, QStringLiteral("后上"));
        // Copied only when a component line is made.
        QCOMPARE(fixed.at(0)->send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(fixed.at(0)->table_no, QStringLiteral("A8"));
    }

    void optionalAndMissingComponents()
    {
        auto line = lineOf(20, 1);
        line->updateChild();
        // Component 4's product is not in the catalogue: skipped.
        QCOMPARE(line->child_items.size(), 2);
        // The optional tea is kept in a list of its own and does not count among the fixed
        // components.
        QCOMPARE(line->child_option_items.size(), 1);
        const ProductBillItemModel *tea = line->child_option_items.at(0);
        QCOMPARE(tea->name, QStringLiteral("茶"));
        QCOMPARE(tea->sub_option_name, QStringLiteral("饮品"));
        QCOMPARE(tea->sub_option_count, 1);

        // The generated lines become children of this object and are deleted with it at the end of
        // the test.
        const std::unique_ptr<QObject> owner(new QObject);
        const QList<ProductBillItemModel *> fresh =
            ProductBillItemModel::generatePackageItems(line.get(), owner.get());
        // Fixed and optional components come back in one list here, the fixed ones first, unlike
        // the two lists that updateChild fills.
        QCOMPARE(namesOf(fresh),
                 (QStringList{QStringLiteral("鱼"), QStringLiteral("汤"), QStringLiteral("茶")}));
        QCOMPARE(fresh.at(1)->quantity, 2.0);
        // The tea made by updateChild carries the option name 饮品; the one generated here has none.
        QCOMPARE(fresh.at(2)->sub_option_name, QString());
        QCOMPARE(fresh.at(0)->parent(), owner.get());
        QCOMPARE(fresh.at(0)->parent_item_id, line->id);
        QCOMPARE(line->child_items.size(), 2); // the line's own lists are untouched

        auto plain = lineOf(10, 1);
        plain->updateChild();
        QVERIFY(plain->child_items.isEmpty());
        QVERIFY(ProductBillItemModel::generatePackageItems(plain.get()).isEmpty());
    }

    // The flag holds the seat in its last two digits, the course in the two before them, and
    // something else above. 10304 is course 3 and seat 4 with 10000 on top, so setting course 2
    // and seat 5 gives 10205.
    void setCourseSeatKeepsHighDigitsAndFillsComponents()
    {
        auto line = lineOf(20, 1);
        line->updateChild();
        ProductBillItemModel *fish = line->child_items.at(0);
        ProductBillItemModel *soup = line->child_items.at(1);
        ProductBillItemModel *tea = line->child_option_items.at(0);
        // Soup now has the flag 700: a course of its own but no seat. The package may later fill
        // the missing seat but must not overwrite the course.
        soup->setCourseSeat(7, 0);
        line->flag = 10304;
        QSignalSpy flagSpy(line.get(), &ProductBillItemModel::flagChanged);

        line->setCourseSeat(2, 5);
        QCOMPARE(line->flag, 10205);
        QCOMPARE(line->course(), 2);
        QCOMPARE(line->seat(), 5);
        // Course and seat change together and listeners hear of it once.
        QCOMPARE(flagSpy.size(), 1);
        // Fish had 0 for both and takes both, giving 205. Soup keeps course 7 and takes seat 5,
        // giving 705. The optional tea is left at 0.
        QCOMPARE(fish->flag, 205);
        QCOMPARE(soup->flag, 705);
        QCOMPARE(tea->flag, 0);
    }

    void totals_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("desc");

        // 3 x 3.335 is just below 10.005 as a double.
        QTest::newRow("rounded on the double")
            << 3.0 << 3.335 << 10.0 << NumberUtil::formatMoney(10);
        // A negative price counts as no price: the total is 0 and the text is empty. A negative
        // quantity, as in the next row, is a reversal and gives a negative total.
        QTest::newRow("price below 0") << 2.0 << -1.0 << 0.0 << QString("");
        QTest::newRow("reversal") << -2.0 << 5.0 << -10.0 << NumberUtil::formatMoney(-10);
    }
    void totals()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, total);
        QFETCH(QString, desc);
        ProductBillItemModel line;
        line.setQuantity(quantity);
        line.setPrice(price);
        QCOMPARE(line.totalMoney(), total);
        QCOMPARE(line.totalMoneyDesc(), desc);
    }

    void priceDesc_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("origPrice");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("descNoCurrency");

        // Expected texts are built with the same formatter the model uses, so the rows do not
        // depend on the currency symbol.
        const auto money = [](double amount, bool symbol = true) {
            return NumberUtil::formatMoney(amount, symbol);
        };
        QTest::newRow("complimentary")
            << 0.0 << 12.0 << QStringLiteral("Free (was ") + money(12) + ')'
            << QStringLiteral("Free (was ") + money(12, false) + ')';
        // The original price is added only if it differs from the price.
        QTest::newRow("unchanged") << 12.0 << 12.0 << money(12) << money(12, false);
        QTest::newRow("discounted")
            << 9.6 << 12.0 << money(9.6) + QStringLiteral(" (was ") + money(12) + ')'
            << money(9.6, false) + QStringLiteral(" (was ") + money(12, false) + ')';
        QTest::newRow("below 0") << -1.0 << 12.0 << QString("") << QString("");
    }
    void priceDesc()
    {
        QFETCH(double, price);
        QFETCH(double, origPrice);
        QFETCH(QString, desc);
        QFETCH(QString, descNoCurrency);
        // The translation "was " ends in a blank because the amount is joined to it directly.
        LabelUtil::tables()[table] = {{QStringLiteral("赠送"), QStringLiteral("Free")},
                                      {QStringLiteral("原价"), QStringLiteral("was ")}};
        ProductBillItemModel line;
        line.setPrice(price);
        line.setOrigPrice(origPrice);
        QCOMPARE(line.priceDesc(), desc);
        QCOMPARE(line.priceDescNoCurreny(), descNoCurrency);
    }

    void sendStatusDescOfReversalIsTranslatedBack()
    {
        LabelUtil::tables()[table] = {{QStringLiteral("退"), QStringLiteral("Rev")}};
        ProductBillItemModel line;
        line.setSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        line.setQuantity(1);
        QCOMPARE(line.sendStatusDesc(), LabelUtil::resSendStatus(3));
        QVERIFY(!line.sendStatusDesc().isEmpty());
        // A negative quantity wins over the send status, which is still TRANSFER_WAIT.
        line.setQuantity(-1);
        QCOMPARE(line.sendStatusDesc(), QStringLiteral("Rev"));
    }

    void itemDesc_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("taste");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("desc");

        // The note is set but not shown: on a normal line the description leaves it out, and only
        // the reversal rows below expect it.
        QTest::newRow("plain") << 1.0 << 20.0 << QString() << QString() << QStringLiteral("n")
                               << QStringLiteral("鱼");
        QTest::newRow("tastes and methods trimmed")
            << 1.0 << 20.0 << QStringLiteral(" T1 ") << QStringLiteral("M1,M2") << QString()
            << QStringLiteral("鱼 (T1) (M1,M2)");
        // The gift mark needs a price of 0 and stands before tastes and methods. The next row has
        // a price of 0 as well, but its negative quantity suppresses the mark.
        QTest::newRow("complimentary") << 2.0 << 0.0 << QString() << QStringLiteral("M1")
                                       << QString() << QStringLiteral("鱼 (赠菜) (M1)");
        QTest::newRow("a reversed gift has no gift mark")
            << -1.0 << 0.0 << QString() << QString() << QStringLiteral("上错")
            << QStringLiteral("鱼 (上错)");
        // On a reversal the note replaces the tastes, so T1 does not appear.
        QTest::newRow("reversal shows the note")
            << -1.0 << 20.0 << QStringLiteral("T1") << QString() << QStringLiteral("上错")
            << QStringLiteral("鱼 (上错)");
    }
    void itemDesc()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, taste);
        QFETCH(QString, method);
        QFETCH(QString, note);
        QFETCH(QString, desc);
        ProductBillItemModel line;
        line.name = QStringLiteral("鱼");
        line.setQuantity(quantity);
        line.setPrice(price);
        line.setTasteDemand(taste);
        line.setMethod(method);
        line.setNote(note);
        QCOMPARE(line.getItemDesc(), desc);
    }

    void quantityDesc()
    {
        ProductBillItemModel line;
        line.setQuantity(1.5);
        line.unit = QStringLiteral("斤");
        QCOMPARE(line.quantityDesc(), QStringLiteral("1.5斤"));
        // A whole quantity is written without decimals, and an empty unit adds nothing after it.
        line.setQuantity(2);
        line.unit = QString();
        QCOMPARE(line.quantityDesc(), QStringLiteral("2"));
    }

    void modifiersWithACodeTheCatalogueLacks()
    {
        auto line = lineOf(10, 1);
        line->setMethod(QStringLiteral("M1,MX,"));
        line->setTasteDemand(QStringLiteral("T1"));
        // The text is split at the commas, so the trailing one yields an empty code. Method codes
        // come first, then the tastes.
        QCOMPARE(line->getItemModifierCodes(),
                 (QStringList{QStringLiteral("M1"), QStringLiteral("MX"), QString(""),
                              QStringLiteral("T1")}));
        const QList<ResModifierModel *> modifiers = line->getItemModifiers();
        QCOMPARE(modifiers.size(), 3);
        QCOMPARE(modifiers.at(0), MenuFixture::modifier(QStringLiteral("M1")));
        QCOMPARE(modifiers.at(1)->code, QStringLiteral("MX"));
        QCOMPARE(modifiers.at(1)->name, QStringLiteral("MX"));
        QCOMPARE(modifiers.at(2), MenuFixture::modifier(QStringLiteral("T1")));
        // Compares pointers: a second call must not make another object for MX.
        QCOMPARE(line->getItemModifiers().at(1), modifiers.at(1)); // one stand-in per code

        ProductBillItemModel bare;
        QVERIFY(bare.getItemModifierCodes().isEmpty());
        QVERIFY(bare.getItemModifiers().isEmpty());
    }

    void methodsDescNamesSurcharges()
    {
        auto line = lineOf(10, 1);
        line->method_desc = QStringLiteral("kept");
        // The line has no method yet, so the call leaves a description that is already there.
        line->setMethodsDesc();
        QCOMPARE(line->method_desc, QStringLiteral("kept"));
        line->setMethod(QStringLiteral("M1,MX,T1"));
        line->setMethodsDesc();
        QCOMPARE(line->method_desc,
                 QStringLiteral("微辣[") + NumberUtil::formatMoney(2, false)
                     + QStringLiteral("],少盐"));
    }

    // The original price is worked out anew in each row, but the price follows it only if it was
    // above 0. A gift thus stays free while its worth goes from 20 to 25.
    void resetBillItemPrice_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("newPrice");
        QTest::addColumn<double>("newOrigPrice");

        // 20 for the dish, + 2 (M1) + 3 (M2); T1 has no surcharge for it.
        QTest::newRow("priced line") << 20.0 << 25.0 << 25.0;
        QTest::newRow("complimentary keeps 0") << 0.0 << 0.0 << 25.0;
        QTest::newRow("negative keeps its price") << -1.0 << -1.0 << 25.0;
    }
    void resetBillItemPrice()
    {
        QFETCH(double, price);
        QFETCH(double, newPrice);
        QFETCH(double, newOrigPrice);
        auto line = lineOf(10, 1);
        line->setPrice(price);
        line->setMethod(QStringLiteral("M1,M2"));
        line->setTasteDemand(QStringLiteral("T1"));
        // Created after the line has its product, so the signal from the first pricing is not
        // counted.
        QSignalSpy origSpy(line.get(), &ProductBillItemModel::orig_priceChanged);
        line->resetBillItemPrice();
        QCOMPARE(line->price, newPrice);
        QCOMPARE(line->orig_price, newOrigPrice);
        QCOMPARE(origSpy.size(), 1);
    }

private:
    std::unique_ptr<MenuFixture> m_menu;
};

// A guiless main is enough, because the models under test need no window system.
QTEST_GUILESS_MAIN(TestProductBillItem)
#include "tst_productbillitem.moc"
