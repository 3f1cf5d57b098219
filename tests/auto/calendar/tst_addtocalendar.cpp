/*
 * Checks that handing a pass to the calendar writes an .ics file and opens it through
 * QDesktopServices. Each test builds a pass in memory, gives it to a CalendarHandoff that writes
 * below a temporary directory, and then looks at the URLs that reached OpenedFiles. The handler
 * for the file scheme is global to the process, so init() installs it with an empty list and
 * cleanup() removes it around each test. The last test takes the same path through the QML button
 * instead of calling the handoff directly.
 */
#include "calendarhandoff.h"
#include "packagebuilder.h"

#include <zentrin/calendarevent.h>
#include <zentrin/pass.h>

#include <QDesktopServices>
#include <QFile>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<Zentrin::Pass> passOf(const QJsonObject &members)
{
    QJsonObject json = PackageBuilder::passObject("eventTicket");
    // Members replace defaults of the same key, so passOf({}) yields the builder's plain event
    // ticket.
    for (auto it = members.begin(); it != members.end(); ++it)
        json.insert(it.key(), it.value());
    return std::unique_ptr<Zentrin::Pass>(Zentrin::Pass::fromData(PackageBuilder::package(json)));
}

const QJsonObject concert { { u"description"_s, u"Concert"_s }, { u"relevantDate"_s, u"2030-06-01T19:00:00Z"_s } };

} // namespace

// Stands in for the desktop's handler of local files.
class OpenedFiles : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

class tst_AddToCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void writesAndOpensTheEvent();
    void passWithoutDate();
    void button();

private:
    OpenedFiles m_opened;
};

void tst_AddToCalendar::init()
{
    m_opened.urls.clear();
    // The handler is called by the slot's name as a string, so renaming open() would break this
    // only at run time.
    QDesktopServices::setUrlHandler(u"file"_s, &m_opened, "open");
}

void tst_AddToCalendar::cleanup()
{
    // QDesktopServices keeps a bare pointer to m_opened, which must be gone before the test object
    // is destroyed.
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

void tst_AddToCalendar::writesAndOpensTheEvent()
{
    QTemporaryDir dir;
    // filePath() only composes a path: the calendar directory does not exist yet, and the handoff
    // has to create it.
    CalendarHandoff handoff(dir.filePath(u"calendar"_s));
    const std::unique_ptr<Zentrin::Pass> pass = passOf(concert);
    QVERIFY(pass);
    QVERIFY(handoff.hasEvent(pass.get()));
    // An empty string means success; passWithoutDate() expects a non-empty one on refusal.
    QCOMPARE(handoff.addToCalendar(pass.get()), QString());
    QCOMPARE(m_opened.urls.size(), 1);
    const QString fileName = m_opened.urls.first().toLocalFile();
    QVERIFY(fileName.startsWith(dir.filePath(u"calendar/"_s)));
    QVERIFY(fileName.endsWith(u".ics"_s));

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    icalcomponent *calendar = icalparser_parse_string(file.readAll().constData());
    QVERIFY(calendar);
    icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    QVERIFY(event);
    // The strings and the start time are copied out before the calendar is freed, because libical
    // hands out pointers into the component. The comparisons come after the free, as a failing
    // QCOMPARE returns at once and would leak the calendar.
    const QString summary = QString::fromUtf8(icalcomponent_get_summary(event));
    const QString uid = QString::fromUtf8(icalcomponent_get_uid(event));
    const icaltimetype start = icalcomponent_get_dtstart(event);
    icalcomponent_free(calendar);
    QCOMPARE(summary, u"Example Org: Concert"_s);
    QCOMPARE(uid, Zentrin::CalendarEvent::fromPass(*pass).uid());
    QCOMPARE(QDateTime::fromSecsSinceEpoch(icaltime_as_timet(start), Qt::UTC),
             QDateTime(QDate(2030, 6, 1), QTime(19, 0), Qt::UTC));

    // Another version of the pass goes into the same file.
    QJsonObject moved = concert;
    // Only the date moves, from 1 to 2 June; the serial number stays, so the file name has to stay
    // as well.
    moved.insert(u"relevantDate"_s, u"2030-06-02T19:00:00Z"_s);
    const std::unique_ptr<Zentrin::Pass> later = passOf(moved);
    QCOMPARE(handoff.addToCalendar(later.get()), QString());
    QCOMPARE(m_opened.urls.size(), 2);
    QCOMPARE(m_opened.urls.at(1), m_opened.urls.at(0));
    QCOMPARE(QDir(dir.filePath(u"calendar"_s)).entryList(QDir::Files).size(), 1);
}

void tst_AddToCalendar::passWithoutDate()
{
    QTemporaryDir dir;
    CalendarHandoff handoff(dir.path());
    const std::unique_ptr<Zentrin::Pass> pass = passOf({});
    QVERIFY(pass);
    QVERIFY(!handoff.hasEvent(pass.get()));
    QVERIFY(!handoff.addToCalendar(pass.get()).isEmpty());
    // A null pass is refused with a message too, just like a pass without a date.
    QVERIFY(!handoff.addToCalendar(nullptr).isEmpty());
    QVERIFY(m_opened.urls.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void tst_AddToCalendar::button()
{
    QTemporaryDir dir;
    CalendarHandoff handoff(dir.path());
    const std::unique_ptr<Zentrin::Pass> dated = passOf(concert);
    const std::unique_ptr<Zentrin::Pass> undated = passOf({});
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(CALENDAR_BUTTON_QML)));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The button is declared last and so destroyed first, before the engine, the passes and the
    // handoff it points to. It starts with the undated pass and must be hidden; changing the
    // property afterwards shows that visibility follows the pass.
    std::unique_ptr<QObject> button(component.createWithInitialProperties(
        { { u"calendar"_s, QVariant::fromValue(static_cast<QObject *>(&handoff)) },
          { u"pass"_s, QVariant::fromValue(static_cast<QObject *>(undated.get())) } }));
    QVERIFY(button);
    QCOMPARE(button->property("visible").toBool(), false);
    button->setProperty("pass", QVariant::fromValue(static_cast<QObject *>(dated.get())));
    QCOMPARE(button->property("visible").toBool(), true);

    // The signal is declared in QML and has no C++ member pointer, hence the string form.
    QSignalSpy finished(button.get(), SIGNAL(finished(QString)));
    QVERIFY(QMetaObject::invokeMethod(button.get(), "activate"));
    // Nothing waits for the signal, so activate() has to emit it before it returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(m_opened.urls.size(), 1);
    QVERIFY(QFile::exists(m_opened.urls.first().toLocalFile()));
}

QTEST_MAIN(tst_AddToCalendar)
#include "tst_addtocalendar.moc"
