// The conversions between the settings file's text and the options' values.
#include "settings/string_conversions.h"
#include "tests/support/test_support.h"

#include <climits>

using settings::BoolToStr;
using settings::IntToStr;
using settings::StrToBool;
using settings::StrToInt;

namespace {

// Turns the row's bytes into the std::string that the conversions take.
std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

} // namespace

class TestStringConversions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void strToInt_data();
    void strToInt();
    void strToBool_data();
    void strToBool();
    void toStr();
};

void TestStringConversions::strToInt_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");
    const auto good = [](const char* text, int value) {
        QTest::newRow(text) << QByteArray(text) << true << value;
    };
    // A bad row's expected value is 0, and the test never compares it.
    const auto bad = [](const char* name, const char* text) {
        QTest::newRow(name) << QByteArray(text) << false << 0;
    };
    good("0", 0);
    good("600", 600);
    good("-3", -3);
    good("+7", 7);
    good(" \t42", 42);
    good("007", 7);
    good("-0", 0);
    // $, x, X, 0x and 0X all mark hex, in either letter case, and leading zeros after the prefix
    // are allowed.
    good("$258", 600);
    good("x258", 600);
    good("X258", 600);
    good("0x258", 600);
    good("0X258", 600);
    good("$fF", 255);
    // % marks binary and & marks octal: 1001011000 in binary is 512+64+16+8 = 600, and 1130 in
    // octal is 512+64+24 = 600.
    good("%1001011000", 600);
    good("&1130", 600);
    good("$000000001", 1);
    good("2147483647", INT_MAX);
    good("-2147483648", INT_MIN);
    // Prefixed numbers take up to 32 bits as a two's-complement int, so $80000000 gives INT_MIN
    // and $FFFFFFFF, or thirty-two 1 bits, gives -1.
    good("$7FFFFFFF", INT_MAX);
    good("$80000000", INT_MIN);
    good("$FFFFFFFF", -1);
    good("%11111111111111111111111111111111", -1);
    good("&37777777777", -1);
    good("-$10", -16);
    good("+0x10", 16);
    bad("empty", "");
    bad("blanks only", "  ");
    bad("sign only", "-");
    bad("prefix only", "$");
    bad("0x only", "0x");
    bad("600 dpi", "600 dpi");
    bad("3.5", "3.5");
    bad("99999999999", "99999999999");
    // Decimal text must fit in int itself: one past either limit fails.
    bad("2147483648", "2147483648");
    bad("-2147483649", "-2147483649");
    // A prefixed number with more than 32 bits fails.
    bad("$100000000", "$100000000");
    bad("%2", "%2");
    bad("&8", "&8");
    bad("$G", "$G");
    // Blanks are allowed before the number but not after it.
    bad("trailing blank", "6 ");
    bad("1e3", "1e3");
    bad("--1", "--1");
    // A sign may come before the prefix (-$10 gives -16) but not after it.
    bad("$-1", "$-1");
    bad("0b1", "0b1");
    bad("sign after blank after sign", "- 1");
}

void TestStringConversions::strToInt() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);
    int value = 0;
    // AppErrorOf returns the message of a thrown AppError, or an empty string when nothing is
    // thrown.
    const QString error = test_support::AppErrorOf([&] { value = StrToInt(Bytes(text)); });
    if (valid) {
        QCOMPARE(error, QString());
        QCOMPARE(value, expected);
    } else {
        QCOMPARE(error, "\"" + QString::fromLatin1(text) + "\" is an invalid integer");
    }
}

void TestStringConversions::strToBool_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 error
    const auto row = [](const char* name, const char* text, int expected) {
        QTest::newRow(name) << QByteArray(text) << expected;
    };
    // Any well-formed nonzero number is true, with leading blanks allowed, even 1E-400 and an
    // exponent far beyond any float range.
    for (const char* text : {"-1", "1", "5", "0.5", "1E3", "1e3", "true", "TRUE", "True", ".5",
                             "5.", "+1", " \t1", "1E-400", "0.000001", "9E+99999999999999999"})
        row(text, text, 1);
    // Zero in any numeric form is false, and the words match in any letter case.
    for (const char* text : {"0", "-0", "0.0", "false", "FALSE", "fAlSe", "00", "0E5", "-.0"})
        row(text, text, 0);
    for (const char* text : {"yes", "on", "T", ".", "E5", "1E", "1E+", "1.2.3", "0x1", "$1"})
        row(text, text, -1);
    row("empty", "", -1);
    row("trailing blank", "1 ", -1);
    // A leading blank is accepted before a number but not before a word.
    row("blank before word", " TRUE", -1);
}

void TestStringConversions::strToBool() {
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    bool value = false;
    const QString error = test_support::AppErrorOf([&] { value = StrToBool(Bytes(text)); });
    if (expected < 0) {
        QCOMPARE(error, "\"" + QString::fromLatin1(text) + "\" is not a valid boolean.");
    } else {
        QCOMPARE(error, QString());
        QCOMPARE(value, expected == 1);
    }
}

void TestStringConversions::toStr() {
    // True is written as -1, which StrToBool reads back as true.
    QCOMPARE(BoolToStr(true), std::string("-1"));
    QCOMPARE(BoolToStr(false), std::string("0"));
    QCOMPARE(IntToStr(300), std::string("300"));
    QCOMPARE(IntToStr(-5), std::string("-5"));
    QCOMPARE(IntToStr(INT_MIN), std::string("-2147483648"));
    // INT_MIN survives the round trip through text.
    QCOMPARE(StrToInt(IntToStr(INT_MIN)), INT_MIN);
}

QUILLMERE_TEST_MAIN(TestStringConversions)
#include "test_string_conversions.moc"
