/*
 * Checks the conversion of Chinese text to pinyin and the GB 2312 table that goes with it, from
 * several independent sides. The table's codes are held against glibc's converter over its whole
 * Unicode range, and the syllables against a file of dictionary readings. Written-out rows then
 * fix what whole strings become in the spaced, joined and initials forms, and in upper case. When
 * several tests fail together, start with the code mapping, since a wrong code can also lead to a
 * wrong syllable.
 */
#include "TestPaths.h"
#include "util/ChineseUtil.h"
#include "util/Gb2312Table.h"

#include <QFile>
#include <QTest>
#include <iconv.h>

using namespace Qt::StringLiterals;

namespace {

// The GB 2312 code glibc's converter gives a UTF-16 code unit; 0 when it has none.
class GlibcGb2312 final
{
public:
    // iconv_open takes the target first and the source second. Naming the byte order keeps a byte
    // order mark out of it, and glibc's GB2312 is the EUC form, whose codes have both high bits
    // set, as in 0xB0A1.
    GlibcGb2312() : m_cd(iconv_open("GB2312", "UTF-16LE")) { }
    ~GlibcGb2312()
    {
        // iconv_open reports failure with -1 cast to the handle type, not with null, and such a
        // handle must not be closed.
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    // A copy would hold the same handle, and both destructors would close it.
    GlibcGb2312(const GlibcGb2312 &) = delete;
    GlibcGb2312 &operator=(const GlibcGb2312 &) = delete;

    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Needs an open converter, so callers check isOpen() first.
    quint16 code(char16_t c)
    {
        // The low byte goes first by explicit shifts, which matches UTF-16LE whatever the byte
        // order of the machine.
        char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        // Unsigned, because bytes such as 0xB0 would turn negative in a signed char and spoil the
        // code put together below.
        unsigned char out[4] = {};
        char *inPtr = in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        // A call without buffers puts the converter back into its initial state, so that an
        // earlier character cannot influence this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Characters the set lacks end here, as does half of a surrogate pair.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return 0;
        // ASCII converts to a single byte: for 'A' three of the four bytes stay free, 4 - 3 is 1,
        // and the result is 0 like that of a character without a code.
        if (sizeof out - outLeft != 2)
            return 0;
        return static_cast<quint16>(out[0] << 8 | out[1]);
    }

private:
    iconv_t m_cd;
};

} // namespace

class TestChineseUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void threeForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spaced");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("initials");

        QTest::newRow("latin set only, ends trimmed")
            << u"  Coke 330ml (cold)!@#$%^&*_-+=|{[}]:;'<,>.?/ \t"_s
            << u"Coke 330ml (cold)!@#$%^&*_-+=|{[}]:;'<,>.?/"_s
            << u"Coke 330ml (cold)!@#$%^&*_-+=|{[}]:;'<,>.?/"_s
            << u"Coke 330ml (cold)!@#$%^&*_-+=|{[}]:;'<,>.?/"_s;
        // Characters of the Latin set are appended without a blank, so the 8 sticks to ROU, while
        // each syllable after the first gets a blank before it.
        QTest::newRow("digit joins the last syllable, no leading blank")
            << u"红烧肉8"_s << u"HONG SHAO ROU8"_s << u"HONGSHAOROU8"_s << u"HSR8"_s;
        QTest::newRow("latin prefix") << u"A套餐"_s << u"A TAO CAN"_s << u"ATAOCAN"_s << u"ATC"_s;
        QTest::newRow("polyphones as level 1 files them")
            << u"重庆辣子鸡"_s << u"ZHONG QING LA ZI JI"_s << u"ZHONGQINGLAZIJI"_s << u"ZQLZJ"_s;
        QTest::newRow("u umlaut written v")
            << u"绿豆略"_s << u"LV DOU LUE"_s << u"LVDOULUE"_s << u"LDL"_s;
        QTest::newRow("accented letter kept, blank before it")
            << u"Café"_s << u"Caf é"_s << u"Café"_s << u"Café"_s;
        // In the spaced form a kept character outside the Latin set gets a blank of its own in
        // addition to the one in the text, hence the two blanks around β.
        QTest::newRow("greek and cyrillic kept") << u"alpha β Борщ"_s << u"alpha  β  Б о р щ"_s
                                                 << u"alpha β Борщ"_s << u"alpha β Борщ"_s;
        QTest::newRow("full-width brackets stay whole")
            << u"（大）"_s << u"（ DA ）"_s << u"（DA）"_s << u"（D）"_s;
        QTest::newRow("kana stays whole in the short form")
            << u"ラーメン"_s << u"ラ ー メ ン"_s << u"ラーメン"_s << u"ラーメン"_s;
        // Only 鱼 is a level-1 character here; the other three have GB 2312 codes too but come
        // through unchanged.
        QTest::newRow("level-2 characters kept")
            << u"馄饨鳝鱼"_s << u"馄 饨 鳝 YU"_s << u"馄饨鳝YU"_s << u"馄饨鳝Y"_s;
        QTest::newRow("character outside GB 2312 kept")
            << u"牛肉麵"_s << u"NIU ROU 麵"_s << u"NIUROU麵"_s << u"NR麵"_s;
        QTest::newRow("GB 2312 symbol kept")
            << u"冰水0℃"_s << u"BING SHUI0 ℃"_s << u"BINGSHUI0℃"_s << u"BS0℃"_s;
        // The bowl takes two UTF-16 units, and a conversion that went unit by unit would put a
        // blank between the halves.
        QTest::newRow("surrogate pair stays one character")
            << u"🍜面"_s << u"🍜 MIAN"_s << u"🍜MIAN"_s << u"🍜M"_s;
        QTest::newRow("control character inside kept")
            << u"a\tb"_s << u"a \tb"_s << u"a\tb"_s << u"a\tb"_s;
        // QCOMPARE takes a null and an empty string as equal, so this row says nothing about which
        // of them comes back; absentTextGivesAbsentResult does.
        QTest::newRow("only blanks") << u" \t\n "_s << QString() << QString() << QString();
        // In the upper-case keys ß becomes SS, so YUß gives YUSS, one character longer than the
        // form it comes from.
        QTest::newRow("sharp s kept") << u"鱼ß"_s << u"YU ß"_s << u"YUß"_s << u"Yß"_s;
    }

    void threeForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, spaced);
        QFETCH(QString, joined);
        QFETCH(QString, initials);
        QCOMPARE(ChineseUtil::str2spaceFullPinyin(text), spaced);
        QCOMPARE(ChineseUtil::str2noSpaceFullPinyin(text), joined);
        QCOMPARE(ChineseUtil::str2shortPinyin(text), initials);
        // The catalogue's keys: the same in upper case, whichever characters came through.
        QCOMPARE(ChineseUtil::upperNoSpaceFullPinyin(text), joined.toUpper());
        QCOMPARE(ChineseUtil::upperShortPinyin(text), initials.toUpper());
    }

    // Null stays null, while text that is merely empty or blank gives an empty string that is not
    // null. Only isNull() can tell these apart.
    void absentTextGivesAbsentResult()
    {
        QVERIFY(ChineseUtil::str2spaceFullPinyin(QString()).isNull());
        QVERIFY(ChineseUtil::str2noSpaceFullPinyin(QString()).isNull());
        QVERIFY(ChineseUtil::str2shortPinyin(QString()).isNull());
        for (const QString &text : {u""_s, u"  "_s}) {
            QVERIFY(!ChineseUtil::str2spaceFullPinyin(text).isNull());
            QVERIFY(!ChineseUtil::str2noSpaceFullPinyin(text).isNull());
            QVERIFY(!ChineseUtil::str2shortPinyin(text).isNull());
        }
    }

    // First and last characters of syllable runs across level 1, from the published order,
    // including the characters that read both ways at a boundary.
    void syllableBoundaries_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("syllable");
        const QList<std::pair<QString, QString>> rows = {
            {u"啊"_s, u"a"_s},    {u"阿"_s, u"a"_s},     {u"埃"_s, u"ai"_s},   {u"爸"_s, u"ba"_s},
            {u"白"_s, u"bai"_s},  {u"搭"_s, u"da"_s},    {u"大"_s, u"da"_s},   {u"呆"_s, u"dai"_s},
            {u"痘"_s, u"dou"_s},  {u"都"_s, u"du"_s},    {u"饿"_s, u"e"_s},    {u"恩"_s, u"en"_s},
            {u"而"_s, u"er"_s},   {u"哈"_s, u"ha"_s},    {u"骸"_s, u"hai"_s},  {u"尽"_s, u"jin"_s},
            {u"劲"_s, u"jin"_s},  {u"荆"_s, u"jing"_s},  {u"吝"_s, u"lin"_s},  {u"拎"_s, u"ling"_s},
            {u"玲"_s, u"ling"_s}, {u"驴"_s, u"lv"_s},    {u"绿"_s, u"lv"_s},   {u"掠"_s, u"lue"_s},
            {u"女"_s, u"nv"_s},   {u"虐"_s, u"nue"_s},   {u"哦"_s, u"o"_s},    {u"欧"_s, u"ou"_s},
            {u"品"_s, u"pin"_s},  {u"聘"_s, u"pin"_s},   {u"乒"_s, u"ping"_s}, {u"粕"_s, u"po"_s},
            {u"剖"_s, u"pou"_s},  {u"扑"_s, u"pu"_s},    {u"揉"_s, u"rou"_s},  {u"肉"_s, u"rou"_s},
            {u"如"_s, u"ru"_s},   {u"细"_s, u"xi"_s},    {u"瞎"_s, u"xia"_s},  {u"孕"_s, u"yun"_s},
            {u"匝"_s, u"za"_s},   {u"帧"_s, u"zheng"_s}, {u"遵"_s, u"zun"_s},  {u"昨"_s, u"zuo"_s},
            {u"座"_s, u"zuo"_s},
        };
        for (const auto &[character, syllable] : rows)
            QTest::addRow("%s %s", qPrintable(character), qPrintable(syllable))
                << character << syllable;
    }

    void syllableBoundaries()
    {
        QFETCH(QString, character);
        QFETCH(QString, syllable);
        // The rows list syllables in lower case, and the conversion gives upper case.
        QCOMPARE(ChineseUtil::str2noSpaceFullPinyin(character), syllable.toUpper());
        // The short form takes one letter even where the initial sound has two: 帧 with zheng gives
        // Z, not ZH.
        QCOMPARE(ChineseUtil::str2shortPinyin(character), syllable.left(1).toUpper());
    }

    void endsOfLevelOne()
    {
        QCOMPARE(Gb2312Table::gbCode(u'啊'), quint16(0xB0A1));
        QCOMPARE(Gb2312Table::gbCode(u'座'), quint16(0xD7F9));
        // The entries hold the code at which a syllable begins, so the first must begin exactly
        // where level 1 does.
        QCOMPARE(Gb2312Table::SYLLABLES[0].code, quint16(0xB0A1));
        QCOMPARE(ChineseUtil::str2noSpaceFullPinyin(u"啊"_s),
                 QString::fromLatin1(Gb2312Table::SYLLABLES[0].syllable));
        // The last entry has no successor to end it; 座, the last character of level 1, must still
        // fall into it.
        QCOMPARE(
            ChineseUtil::str2noSpaceFullPinyin(u"座"_s),
            QString::fromLatin1(Gb2312Table::SYLLABLES[Gb2312Table::SYLLABLE_COUNT - 1].syllable));
        // 亍 (0xD8A1) opens level 2, which is ordered by radical and never converted.
        QCOMPARE(Gb2312Table::gbCode(u'亍'), quint16(0xD8A1));
        QCOMPARE(ChineseUtil::str2noSpaceFullPinyin(u"亍"_s), u"亍"_s);
    }

    // Every level-1 character must come out as one of its own dictionary readings: this checks
    // the boundary table against per-character data rather than against itself.
    void everyLevelOneCharacterGetsOneOfItsReadings()
    {
        QFile file(TestPaths::sourceDir()
                   + QStringLiteral("/tests/core/data/gb2312_level1_readings.txt"));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        int count = 0;
        // Wrong syllables are collected so that one run names them all, whereas a malformed line
        // or a wrong code stops the test at once.
        QStringList wrong;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // A line holds the code in hexadecimal, the character and its readings separated by
            // blanks, with tabs between the three.
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), 3);
            const QString character = fields.at(1);
            // One UTF-16 unit, so at(0) below is the whole character.
            QCOMPARE(character.size(), 1);
            QCOMPARE(Gb2312Table::gbCode(character.at(0).unicode()),
                     fields.at(0).toUShort(nullptr, 16));
            const QString syllable = ChineseUtil::str2noSpaceFullPinyin(character).toLower();
            // The readings are split first so that whole syllables are compared; in the unsplit
            // text, an would also be found inside ang.
            if (!fields.at(2).split(u' ').contains(syllable))
                wrong << character + u'=' + syllable;
            ++count;
        }
        // Guards against a shortened or empty file, which would otherwise pass. Level 1 runs from
        // 0xB0A1 to 0xD7F9: 39 full rows of 94 characters and 89 in the last, 3666 + 89 = 3755.
        QCOMPARE(count, 3755);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", ")));
    }

    // The generated code mapping comes from Python's codec; glibc's converter must agree on every
    // code point of the table's range, hanzi and non-hanzi alike.
    void codeMappingAgreesWithGlibc()
    {
        GlibcGb2312 glibc;
        QVERIFY(glibc.isOpen());
        int hanzi = 0;
        // The range includes its last character. UNICODE_LAST has to stay below 0xFFFF, because a
        // char16_t would wrap to 0 after it and the loop would not end.
        for (char16_t c = Gb2312Table::UNICODE_FIRST; c <= Gb2312Table::UNICODE_LAST; ++c) {
            const quint16 expected = glibc.code(c);
            // Characters without a code are compared as well: both sides must give 0 for them.
            if (Gb2312Table::gbCode(c) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1: table %2, glibc %3")
                                     .arg(int(c), 4, 16, QChar(u'0'))
                                     .arg(Gb2312Table::gbCode(c), 4, 16)
                                     .arg(expected, 4, 16)));
            // Adds 1 for each character that has a code.
            hanzi += expected != 0;
        }
        // The 3755 characters of level 1 and the 3008 of level 2, so the range holds no other
        // coded characters.
        QCOMPARE(hanzi, 6763);
    }

    // The catalogue load stores the forms upper-cased and the menu search compares upper case;
    // the pinyin already comes in upper case, so only Latin letters of the name change.
    void catalogueKeysInUpperCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("initials");
        QTest::newRow("dish with a size")
            << u"宫保鸡丁(大)"_s << u"GONGBAOJIDING(DA)"_s << u"GBJD(D)"_s;
        QTest::newRow("v of the umlaut") << u"驴肉火烧"_s << u"LVROUHUOSHAO"_s << u"LRHS"_s;
        QTest::newRow("latin name") << u"Cola 330ml"_s << u"COLA 330ML"_s << u"COLA 330ML"_s;
    }

    // Upper-cases the plain forms itself, while threeForms goes through the functions that return
    // upper case directly.
    void catalogueKeysInUpperCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, full);
        QFETCH(QString, initials);
        QCOMPARE(ChineseUtil::str2noSpaceFullPinyin(name).toUpper(), full);
        QCOMPARE(ChineseUtil::str2shortPinyin(name).toUpper(), initials);
    }
};

QTEST_GUILESS_MAIN(TestChineseUtil)
#include "tst_chineseutil.moc"
