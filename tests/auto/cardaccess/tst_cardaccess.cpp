/*
 * Checks what a pass card offers to assistive technology and to the keyboard. The tests show a
 * pass in a CardWindow, wait until it has loaded, and then walk the tree of accessible interfaces
 * below the window into a flat list that can be filtered by role. That list is a snapshot, so it
 * has to be taken again after the card changes. Keyboard tests give the card the focus, send keys
 * to the window and read the card's properties or the links that were opened.
 */
#include "cardwindow.h"
#include "itemtree.h"
#include "linkrecorder.h"
#include "packagebuilder.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include <QAccessible>
#include <QDesktopServices>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace Zentrin;

namespace {

// The role and name are copied when the tree is walked, so they do not follow later changes of the
// item.
struct Reached
{
    QAccessible::Role role;
    QString name;
    QAccessibleInterface *interface;
};

// Every interface below `root` that assistive technology is shown, depth first.
void collect(QAccessibleInterface *root, QList<Reached> *reached)
{
    // A null root, as for a window without an interface, simply yields nothing, and the checks on
    // the list then fail.
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        // Skipping an invisible child skips everything below it as well, so the hidden side of a
        // card does not end up in the list.
        if (!child || child->state().invisible)
            continue;
        // The parent goes in before its children, which keeps the list in reading order. The test
        // of the links relies on that.
        reached->append({ child->role(), child->text(QAccessible::Name), child });
        collect(child, reached);
    }
}

QList<Reached> reachedIn(QQuickWindow *window)
{
    QList<Reached> reached;
    collect(QAccessible::queryAccessibleInterface(window), &reached);
    return reached;
}

// Order and duplicates are kept, so comparing the whole list also proves that nothing else has the
// role.
QStringList namesOf(const QList<Reached> &reached, QAccessible::Role role)
{
    QStringList names;
    for (const Reached &each : reached) {
        if (each.role == role)
            names.append(each.name);
    }
    return names;
}

std::unique_ptr<Pass> samplePass(const char *name)
{
    return std::unique_ptr<Pass>(
        Pass::fromFile(QStringLiteral(ZENTRIN_SAMPLE_PASSES_DIR "/") + QLatin1String(name) + QLatin1String(".pkpass")));
}

// The three named values are inserted after the extra members and win over any of the same key.
QJsonObject field(const char *key, const char *label, const char *value, const QJsonObject &more = {})
{
    QJsonObject object = more;
    object.insert(QStringLiteral("key"), QLatin1String(key));
    object.insert(QStringLiteral("label"), QString::fromUtf8(label));
    object.insert(QStringLiteral("value"), QString::fromUtf8(value));
    return object;
}

} // namespace

class tst_CardAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fieldsNamedByLabelAndValue_data();
    void fieldsNamedByLabelAndValue();
    void barcodeIsAGraphic_data();
    void barcodeIsAGraphic();
    void linksReachedAndOpenedFromTheKeyboard();
    void keyboardTurnsTheCard();
    void cardWordsFollowTheCardsLocale_data();
    void cardWordsFollowTheCardsLocale();

private:
    std::unique_ptr<QQmlEngine> m_engine;
};

void tst_CardAccess::initTestCase()
{
    // Accessibility is otherwise switched on by assistive technology that connects, which a test
    // run does not have.
    QAccessible::setActive(true);
    // One engine serves all the tests. As a member it outlives the CardWindow objects, which are
    // local to each test.
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
}

void tst_CardAccess::fieldsNamedByLabelAndValue_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<bool>("back");
    // Five samples with two sides each make ten rows.
    for (const char *name : { "boarding", "event", "coupon", "storecard", "generic" }) {
        QTest::addRow("%s, front", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, back", name) << QString::fromLatin1(name) << true;
    }
}

// Every field of the side shown is one text, "label: value", and the card is named by
// its organization and description.
void tst_CardAccess::fieldsNamedByLabelAndValue()
{
    QFETCH(QString, sample);
    QFETCH(bool, back);
    const std::unique_ptr<Pass> pass = samplePass(qPrintable(sample));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    QVERIFY(window.show(pass.get(), back, QSize(320, 0)));
    QVERIFY(window.waitUntilLoaded());

    const QList<Reached> reached = reachedIn(window.window());
    const FieldFormatter formatter;
    const QStringList panes = namesOf(reached, QAccessible::Pane);
    // The pane is the card itself, named by organization and description with a comma between
    // them.
    QVERIFY2(panes.contains(pass->organizationName() + QLatin1String(", ") + pass->description()),
             qPrintable(panes.join(u'|')));

    const QStringList texts = namesOf(reached, QAccessible::StaticText);
    // The front consists of four groups of fields, and the back has only its own. An empty list
    // would let the loop below pass without checking anything, so it counts as a failure.
    const QList<Field> fields = back
        ? pass->backFields()
        : pass->headerFields() + pass->primaryFields() + pass->secondaryFields() + pass->auxiliaryFields();
    QVERIFY(!fields.isEmpty());
    for (const Field &shown : fields) {
        // The back reads a value with links as the text its rich form shows.
        const QString rich = formatter.richText(shown, FieldFormatter::Side::Back);
        QString value = formatter.text(shown);
        // A value with links is compared without its markup: going through QTextDocument drops the
        // tags and decodes entities, so only the words a reader sees remain.
        if (back && rich.contains(QLatin1String("<a "))) {
            QTextDocument document;
            document.setHtml(rich);
            value = document.toPlainText().replace(QChar::LineSeparator, u'\n');
        }
        // A field without a label is read as its value alone, with no colon in front.
        const QString expected = shown.label().isEmpty() ? value : shown.label() + QLatin1String(": ") + value;
        QVERIFY2(texts.contains(expected), qPrintable(expected + QLatin1String(" not in ") + texts.join(u'|')));
        // The texts a field is made of are not read once more on their own.
        if (!shown.label().isEmpty())
            QVERIFY2(!texts.contains(shown.label()), qPrintable(shown.label()));
    }
}

void tst_CardAccess::barcodeIsAGraphic_data()
{
    QTest::addColumn<QString>("altText"); // null: none
    QTest::addColumn<QString>("expectedName");
    // The null string in the second row stands for a barcode without the altText member. An empty
    // string would be a different case, because the test inserts it.
    QTest::newRow("named by its alternative text") << QStringLiteral("Ticket 0815") << QStringLiteral("Ticket 0815");
    QTest::newRow("named by its message") << QString() << QStringLiteral("TKT-0815-4711");
}

void tst_CardAccess::barcodeIsAGraphic()
{
    QFETCH(QString, altText);
    QFETCH(QString, expectedName);
    QJsonObject barcode { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                          { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                          { QStringLiteral("message"), QStringLiteral("TKT-0815-4711") } };
    if (!altText.isNull())
        barcode.insert(QStringLiteral("altText"), altText);
    QJsonObject json = PackageBuilder::passObject(
        "eventTicket", { { QStringLiteral("primaryFields"), QJsonArray { field("event", "Event", "Gala") } } });
    json.insert(QStringLiteral("barcodes"), QJsonArray { barcode });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    QVERIFY(window.show(pass.get(), false, QSize(320, 0)));
    QVERIFY(window.waitUntilLoaded());
    const QList<Reached> reached = reachedIn(window.window());
    // The list must hold the barcode and nothing else, so another image on the card that is
    // exposed as a graphic breaks this too.
    QCOMPARE(namesOf(reached, QAccessible::Graphic), QStringList { expectedName });
    // Its caption is not read a second time.
    QVERIFY(!namesOf(reached, QAccessible::StaticText).contains(expectedName));
}

void tst_CardAccess::linksReachedAndOpenedFromTheKeyboard()
{
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    // Declared after the recorder, the guard runs before the recorder is destroyed, even when a
    // check fails and returns early. Otherwise the global handler would point to a dead object.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    // An empty list of detectors does not affect links written out in the value: the terms field
    // below is still expected to have one.
    const QJsonObject noDetectors { { QStringLiteral("dataDetectorTypes"), QJsonArray() } };
    const QJsonObject json = PackageBuilder::passObject(
        "generic",
        { { QStringLiteral("backFields"),
            QJsonArray { field("help", "Help", "x",
                               { { QStringLiteral("attributedValue"),
                                   QStringLiteral("See <a href='https://example.org/help'>help</a> or "
                                                  "<a href='https://example.org/faq'>questions</a>") } }),
                         field("terms", "Terms", "<a href='https://example.org/terms'>Terms &amp; rules</a>",
                               noDetectors) } } });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    QVERIFY(window.show(pass.get(), true, QSize(320, 0)));
    QVERIFY(window.waitUntilLoaded());
    // Links come in the order of the fields and, within a field, of its text. Their names are
    // decoded, so "&amp;" reads as "&".
    QCOMPARE(namesOf(reachedIn(window.window()), QAccessible::Link),
             (QStringList { QStringLiteral("help"), QStringLiteral("questions"), QStringLiteral("Terms & rules") }));
    // The field is still read as a whole besides its links, with the link texts in place.
    QVERIFY(namesOf(reachedIn(window.window()), QAccessible::StaticText)
                .contains(QStringLiteral("Help: See help or questions")));

    // Tab goes from the card to each link in turn; Enter and Space open it.
    window.window()->requestActivate();
    // Tab moves on from the item in focus, so starting at the card makes the first press reach the
    // first link.
    window.card()->forceActiveFocus();
    QVERIFY(window.card()->hasActiveFocus());
    const QList<QUrl> expected { QUrl(QStringLiteral("https://example.org/help")),
                                 QUrl(QStringLiteral("https://example.org/faq")),
                                 QUrl(QStringLiteral("https://example.org/terms")) };
    // One key for each link by index: Return opens help, Space the questions, Enter the terms. A
    // fourth link would need a fourth key here.
    const Qt::Key keys[] = { Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter };
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(window.window(), Qt::Key_Tab);
        QQuickItem *focused = window.window()->activeFocusItem();
        QVERIFY(focused);
        QAccessibleInterface *link = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(link);
        QCOMPARE(link->role(), QAccessible::Link);
        QVERIFY(link->state().focused);
        // Emptied before each key, so the comparison also catches a link that opens twice or the
        // link of an earlier round.
        recorder.opened.clear();
        QTest::keyClick(window.window(), keys[i]);
        QCOMPARE(recorder.opened, QList<QUrl> { expected.at(i) });
    }
    // A link is opened by the action assistive technology calls too.
    recorder.opened.clear();
    // The focus is still on the last link, the terms, where the loop left it.
    QAccessibleInterface *last = QAccessible::queryAccessibleInterface(window.window()->activeFocusItem());
    QVERIFY(last && last->actionInterface());
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(recorder.opened, QList<QUrl> { expected.last() });
    // The card still shows its back: a link's keys do not turn it.
    QVERIFY(window.card()->property("showBack").toBool());
}

void tst_CardAccess::keyboardTurnsTheCard()
{
    const std::unique_ptr<Pass> pass = samplePass("coupon");
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    QVERIFY(window.show(pass.get(), false, QSize(320, 0)));
    QVERIFY(window.waitUntilLoaded());
    window.window()->requestActivate();
    window.card()->forceActiveFocus();
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(window.card());
    QVERIFY(card);
    // The card has to be focusable and to have a description, or someone using a screen reader
    // could neither reach it nor learn more than its name.
    QVERIFY(card->state().focusable);
    QVERIFY(!card->text(QAccessible::Description).isEmpty());
    // Each key turns the card once: Space to the back, Return to the front, Enter to the back
    // again. As the expected side alternates, a key that does nothing or turns twice is noticed.
    for (const auto &[key, back] : { std::pair { Qt::Key_Space, true }, std::pair { Qt::Key_Return, false },
                                     std::pair { Qt::Key_Enter, true } }) {
        QTest::keyClick(window.window(), key);
        // Both properties are read straight after the key without waiting, so the side shown must
        // change within the handling of the key.
        QCOMPARE(window.card()->property("showBack").toBool(), back);
        QCOMPARE(window.card()->property("backShown").toBool(), back);
    }
}

void tst_CardAccess::cardWordsFollowTheCardsLocale_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("expired");
    QTest::addColumn<QString>("voided");
    QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("EXPIRED") << QStringLiteral("VOID");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("ABGELAUFEN") << QStringLiteral("UNGÜLTIG");
    QTest::newRow("French") << QStringLiteral("fr_FR") << QStringLiteral("EXPIRÉ") << QStringLiteral("ANNULÉ");
    QTest::newRow("Spanish") << QStringLiteral("es_ES") << QStringLiteral("CADUCADO") << QStringLiteral("ANULADO");
    QTest::newRow("Italian") << QStringLiteral("it_IT") << QStringLiteral("SCADUTO") << QStringLiteral("ANNULLATO");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP") << QStringLiteral("期限切れ") << QStringLiteral("無効");
    QTest::newRow("Simplified Chinese") << QStringLiteral("zh_CN") << QStringLiteral("已过期")
                                        << QStringLiteral("已作废");
    // There is no row of words for Austria alone; a regional locale has to fall back to its
    // language. Swedish has no translation at all and ends up with English.
    QTest::newRow("Austrian German, from German")
        << QStringLiteral("de_AT") << QStringLiteral("ABGELAUFEN") << QStringLiteral("UNGÜLTIG");
    QTest::newRow("no translation: English")
        << QStringLiteral("sv_SE") << QStringLiteral("EXPIRED") << QStringLiteral("VOID");
}

// The card's own words come in its locale's language, whatever the application's is.
void tst_CardAccess::cardWordsFollowTheCardsLocale()
{
    QFETCH(QString, localeName);
    QFETCH(QString, expired);
    QFETCH(QString, voided);
    // The sample event ticket expired in 2025; the coupon is voided.
    for (const auto &[sample, word] : { std::pair { "event", expired }, std::pair { "coupon", voided } }) {
        const std::unique_ptr<Pass> pass = samplePass(sample);
        QVERIFY(pass);
        CardWindow window(m_engine.get());
        QVERIFY(window.show(pass.get(), false, QSize(320, 0)));
        // The locale is set after the card has been shown, so the mark has to follow a change and
        // not just read the locale at creation.
        window.card()->setProperty("locale", QVariant::fromValue(QLocale(localeName)));
        QVERIFY(window.waitUntilLoaded());
        QQuickItem *mark = findItem(window.card(), QStringLiteral("mark"));
        QVERIFY(mark && mark->isVisible());
        // The word is expected in the first child of the mark; putting another item before it in
        // the QML would break this check.
        const QList<QQuickItem *> children = mark->childItems();
        QVERIFY(!children.isEmpty());
        QCOMPARE(children.first()->property("text").toString(), word);
    }
}

// Windows, focus and key events need a GUI application, unlike a test of plain data.
QTEST_MAIN(tst_CardAccess)
#include "tst_cardaccess.moc"
