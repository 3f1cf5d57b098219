/*
 * Checks the order, roles and pictures that PassListModel gives for a PassCollection. Most tests
 * write packages into a temporary folder or import them, wait until the collection has listed
 * them, and compare the model's rows with expected descriptions; the order tests fix a reference
 * time so that the clock does not decide. Picture tests take an image id from the logo address in
 * a row, change the file on disk, and ask again with the old id before and after the collection
 * has noticed. Position tests set a coordinate on the collection, directly or through a source
 * that hands out positions on demand. Waiting runs the event loop, by which listing, file changes
 * and clock-driven updates arrive, so what must hold before a change is noticed is checked before
 * any wait.
 */
#include "collectionfixtures.h"
#include "testimage.h"

#include <zentrin/passcollection.h>
#include <zentrin/passlistmodel.h>
#include <zentrin/passorder.h>

#include <QAbstractItemModelTester>
#include <QGeoPositionInfoSource>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Zentrin;
using namespace CollectionFixtures;

namespace {

// Noon UTC on a fixed day. Dates in the tests are offsets from it in seconds, so the expected
// orders do not depend on the day or time zone of the run.
const QDateTime reference(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC);

QString at(qint64 secondsFromReference)
{
    // The reference is in UTC, so the text ends in Z: at(3600) gives 2030-06-01T13:00:00Z, and a
    // negative offset gives a time in the past.
    return reference.addSecs(secondsFromReference).toString(Qt::ISODate);
}

// The description of the pass and the members that decide its place.
struct Entry
{
    QString description;
    QJsonObject members;
    // The default lets rows leave out the third value. Tests that need stacks name another style,
    // since generic passes are not stacked.
    const char *typeMember = "generic";
};

QJsonObject relevantAt(qint64 seconds)
{
    return { { u"relevantDate"_qs, at(seconds) } };
}

// Takes the object by value, so a shared one such as the stack members in the sorting rows stays
// as it was for the next entry. A key that is already there is replaced.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

QStringList column(const QAbstractItemModel &model, int role)
{
    // Values go through their text form, so a boolean role reads as "true" or "false";
    // nearbyPassesFirst compares against those words.
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

// A pass whose logo and strip are of one colour.
QByteArray colouredPass(const QString &serial, const QString &description, const QColor &color)
{
    // The logo is what the model's addresses lead to, and the strip is a second picture to ask the
    // pass itself for. Packages that differ just in colour can come out equally long, which the
    // tests that rely on it check first.
    QJsonObject json = PackageBuilder::passObject("generic");
    json.insert(u"serialNumber"_qs, serial);
    json.insert(u"description"_qs, description);
    return PackageBuilder()
        .addPassJson(json)
        .addFile(u"logo.png"_qs, filledPng(QSize(16, 5), color))
        .addFile(u"strip.png"_qs, filledPng(QSize(40, 10), color))
        .build();
}

QByteArray bundleOf(const QList<QByteArray> &packages, PackageBuilder::Compression compression)
{
    // Entries are named from 1 on: two packages become 1.pkpass and 2.pkpass. The compression
    // applies to these entries of the outer archive, not to the files inside each package.
    PackageBuilder builder;
    for (qsizetype i = 0; i < packages.size(); ++i)
        builder.addFile(QString::number(i + 1) + u".pkpass"_qs, packages.at(i), compression);
    return builder.build();
}

// Writes the bytes over the file's own through a shared mapping: its content and
// modification time change, and no file watch hears of it (inotify reports no writes
// to a mapping).
bool writeThroughMapping(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // ReadWrite opens without truncating. The sizes must match because the mapping covers the
    // file's present bytes and cannot make it longer or shorter.
    if (!file.open(QIODevice::ReadWrite) || file.size() != bytes.size())
        return false;
    uchar *mapped = file.map(0, bytes.size());
    if (!mapped)
        return false;
    std::memcpy(mapped, bytes.constData(), size_t(bytes.size()));
    // Unmapping is part of the result: a failure here is reported to the caller like one of
    // opening or mapping.
    return file.unmap(mapped);
}

// The logo's image id of the row whose pass has that serial number; empty when none has.
QString logoIdOf(const PassListModel &model, const QString &serial)
{
    // Searches by serial number because the row of a pass depends on the sorting, and the passes
    // of a bundle here share one description. The path of the address starts with a slash, which
    // mid(1) drops to leave the id that PassListModel::image takes.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.passAt(row)->serialNumber() == serial)
            return model.index(row).data(PassListModel::LogoSourceRole).toUrl().path().mid(1);
    }
    return {};
}

// Rows are told apart by description alone, so entries whose places matter need descriptions that
// differ.
QStringList order(const QAbstractItemModel &model)
{
    return column(model, PassListModel::DescriptionRole);
}

// A square in a city; 0.001 degrees of latitude are about 111 m.
const QGeoCoordinate square(52.5219, 13.4132);

QJsonObject locatedNorth(double degrees)
{
    return { { u"locations"_qs,
               QJsonArray { QJsonObject { { u"latitude"_qs, square.latitude() + degrees },
                                          { u"longitude"_qs, square.longitude() },
                                          { u"relevantText"_qs, u"Round the corner"_qs } } } } };
}

// Positions that the test hands out as a device's receiver would.
class HandedPositions : public QGeoPositionInfoSource
{
public:
    HandedPositions()
        : QGeoPositionInfoSource(nullptr)
    { }
    void hand(const QGeoCoordinate &coordinate)
    {
        // Stored before the signal goes out, so a receiver that asks for the last known position
        // during the signal gets the same one. It also stays for a collection that takes up the
        // source later, as positionFromASource checks.
        m_last = QGeoPositionInfo(coordinate, reference);
        Q_EMIT positionUpdated(m_last);
    }
    QGeoPositionInfo lastKnownPosition(bool) const override { return m_last; }
    PositioningMethods supportedPositioningMethods() const override { return SatellitePositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    // Starting, stopping and requesting do nothing, so hand() is the one way a position is
    // announced and the tests decide when.
    void startUpdates() override { }
    void stopUpdates() override { }
    void requestUpdate(int) override { }

private:
    QGeoPositionInfo m_last;
};

} // namespace

// Makes the list known to the meta-type system, through which the data columns are stored and
// fetched. The macro has to stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Entry>)

class tst_PassListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test does not run a slot ending in _data as a test of its own: it calls it before the
    // slot of the same name, which then runs once for each row.
    void sortsByRelevance_data();
    void sortsByRelevance();
    void keepsOrderWhileListing();
    void roles();
    void picturesFromTheProvider();
    void picturesReadFromTheFile_data();
    void picturesReadFromTheFile();
    void bundlePicturesReadFromTheFile_data();
    void bundlePicturesReadFromTheFile();
    void stalePictureAsksForARescan_data();
    void stalePictureAsksForARescan();
    void followsClock();
    void nearbyPassesFirst();
    void positionFromASource();
    void relevantNowFollowsClock();

private:
    // A collection over a fresh folder holding the entries, listed.
    std::unique_ptr<PassCollection> collectionOf(const QList<Entry> &entries);
    // Lives as long as the test object, so folders made by one test or row remain for the later
    // ones; names in it must not clash.
    QTemporaryDir m_dir;
    // Counts up with each call of collectionOf, which uses the number as the folder's name: "1",
    // "2" and so on.
    int m_folders = 0;
};

std::unique_ptr<PassCollection> tst_PassListModel::collectionOf(const QList<Entry> &entries)
{
    // Returns null on failure instead of using QVERIFY, because that macro returns without a value
    // and does not fit a function that returns one. Callers check the pointer before going on.
    const QString folder = m_dir.filePath(QString::number(++m_folders));
    if (!QDir().mkpath(folder))
        return nullptr;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        // The index is both the file name and the serial number, so entries with equal
        // descriptions would still be different passes: the first is 0.pkpass with serial number
        // "0".
        if (!writeFile(folder + u"/%1.pkpass"_qs.arg(i),
                       pass(QString::number(i), entry.description, entry.members, entry.typeMember)))
            return nullptr;
    }
    auto collection = std::make_unique<PassCollection>();
    collection->setFolder(folder);
    // Listing goes on after setFolder has returned, so the event loop has to run until it is done.
    // Ten seconds is the limit, after which the caller gets null.
    if (!QTest::qWaitFor([&] { return !collection->isLoading(); }, 10000))
        return nullptr;
    return collection;
}

void tst_PassListModel::sortsByRelevance_data()
{
    // Entries are given in an order other than the expected one, so a model that kept the order of
    // the files would fail.
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("nearest relevant date first, then passes without one by name")
        << QList<Entry> { { u"In two hours"_qs, relevantAt(7200) },
                          { u"Beta, no date"_qs, {} },
                          { u"In one hour"_qs, relevantAt(3600) },
                          { u"Alpha, no date"_qs, {} } }
        << QStringList { u"In one hour"_qs, u"In two hours"_qs, u"Alpha, no date"_qs, u"Beta, no date"_qs };
    // Tells collation from comparing code points. By code point, capital V comes before the small
    // letters and Ä after them all, giving Vector, apple, droidcon, Älpler; by collation Älpler
    // comes first and Vector last.
    QTest::addRow("undated passes by organization in the locale's collation")
        << QList<Entry> { { u"Vector talk"_qs, { { u"organizationName"_qs, u"Vector"_qs } } },
                          { u"droidcon day"_qs, { { u"organizationName"_qs, u"droidcon"_qs } } },
                          { u"apple seminar"_qs, { { u"organizationName"_qs, u"apple"_qs } } },
                          { u"Hike"_qs, { { u"organizationName"_qs, u"Älpler"_qs } } } }
        << QStringList { u"Hike"_qs, u"apple seminar"_qs, u"droidcon day"_qs, u"Vector talk"_qs };
    // Yesterday's date gives no place among the dated passes, so that pass is sorted by name with
    // the undated one, where "Undated" comes before "Yesterday".
    QTest::addRow("a past date counts as none") << QList<Entry> {
        { u"Yesterday"_qs, relevantAt(-86400) }, { u"Tomorrow"_qs, relevantAt(86400) }, { u"Undated"_qs, {} }
    } << QStringList { u"Tomorrow"_qs, u"Undated"_qs, u"Yesterday"_qs };
    // The boundary belongs to the relevant side: offset 0 still counts as a date and comes before
    // offset 60.
    QTest::addRow("a date at the reference time is relevant")
        << QList<Entry> { { u"Later"_qs, relevantAt(60) }, { u"Now"_qs, relevantAt(0) } }
        << QStringList { u"Now"_qs, u"Later"_qs };
    // Two shapes of entry go into the list: an object with a single date, written out in the rows,
    // and an interval with start and end, made by the second lambda.
    const auto dates = [](const QJsonArray &entries) { return QJsonObject { { u"relevantDates"_qs, entries } }; };
    const auto interval = [](qint64 from, qint64 to) {
        return QJsonObject { { u"startDate"_qs, at(from) }, { u"endDate"_qs, at(to) } };
    };
    // The festival runs from -3600 to 3600 and so contains the reference time. The others follow
    // by their next start: 30, 60, 5000 and 7200. "Second day ahead" counts by its second interval
    // since the first is over, and "Over" has nothing left and goes last.
    QTest::addRow("an ongoing interval first, then the nearest start")
        << QList<Entry> { { u"Later interval"_qs, dates({ interval(7200, 10800) }) },
                          { u"Over"_qs, dates({ interval(-7200, -3600) }) },
                          { u"Soon, older key"_qs, relevantAt(60) },
                          { u"Festival, going on"_qs, dates({ interval(-3600, 3600) }) },
                          { u"Listed date wins over the older key"_qs,
                            with(dates({ QJsonObject { { u"date"_qs, at(30) } } }), u"relevantDate"_qs, at(-100)) },
                          { u"Second day ahead"_qs, dates({ interval(-86400, -82800), interval(5000, 6000) }) } }
        << QStringList { u"Festival, going on"_qs, u"Listed date wins over the older key"_qs,
                         u"Soon, older key"_qs,    u"Second day ahead"_qs,
                         u"Later interval"_qs,     u"Over"_qs };
    // The older key, sooner than every listed date, is not read beside the list.
    QTest::addRow("the older key sooner than the list does not decide")
        << QList<Entry> { { u"In one hour"_qs, relevantAt(3600) },
                          { u"Listed in two hours, older key in a minute"_qs,
                            with(dates({ QJsonObject { { u"date"_qs, at(7200) } } }), u"relevantDate"_qs, at(60)) } }
        << QStringList { u"In one hour"_qs, u"Listed in two hours, older key in a minute"_qs };
    // Expiry has its boundary on the other side from relevance: a pass that expires exactly at the
    // reference time has expired. Expired and voided passes then sort by name among themselves,
    // although two of them have dates at 60 and 30 that would otherwise lead. Expiring an hour
    // later does no harm to the place of "Expires later".
    QTest::addRow("expired and voided last, whatever their dates")
        << QList<Entry> { { u"Expired"_qs, with(relevantAt(60), u"expirationDate"_qs, at(-1)) },
                          { u"Voided"_qs, with(relevantAt(30), u"voided"_qs, true) },
                          { u"Undated"_qs, {} },
                          { u"Expires later"_qs, with(relevantAt(90), u"expirationDate"_qs, at(3600)) },
                          { u"Expired at the reference time"_qs, { { u"expirationDate"_qs, at(0) } } } }
        << QStringList { u"Expires later"_qs, u"Undated"_qs, u"Expired"_qs, u"Expired at the reference time"_qs,
                         u"Voided"_qs };

    const QJsonObject stack { { u"groupingIdentifier"_qs, u"festival"_qs } };
    // The stack takes the place of Day 1 at 7200, between the concert at 3600 and the museum at
    // 36000. Day 2 at 90000 and the undated pass come along, though alone both would stand behind
    // the museum. Inside the stack the same order by date applies.
    QTest::addRow("a stack stays together where its most relevant pass belongs")
        << QList<Entry> { { u"Day 2"_qs, with(stack, u"relevantDate"_qs, at(90000)), "eventTicket" },
                          { u"Concert"_qs, relevantAt(3600), "eventTicket" },
                          { u"Day 1"_qs, with(stack, u"relevantDate"_qs, at(7200)), "eventTicket" },
                          { u"Museum"_qs, relevantAt(36000), "eventTicket" },
                          { u"Day pass, undated"_qs, stack, "eventTicket" } }
        << QStringList { u"Concert"_qs, u"Day 1"_qs, u"Day 2"_qs, u"Day pass, undated"_qs, u"Museum"_qs };
    // Ticket B has no date but is drawn up to Ticket A at 60, ahead of the flight at 120. The
    // flight has the same identifier and stays apart because its style differs.
    QTest::addRow("the same grouping identifier in another style is another stack")
        << QList<Entry> { { u"Ticket A"_qs, with(stack, u"relevantDate"_qs, at(60)), "eventTicket" },
                          { u"Flight"_qs, with(stack, u"relevantDate"_qs, at(120)), "boardingPass" },
                          { u"Ticket B"_qs, stack, "eventTicket" } }
        << QStringList { u"Ticket A"_qs, u"Ticket B"_qs, u"Flight"_qs };
    // Card B carries the identifier of Card A but does not follow it: undated, it falls behind the
    // card dated 120 s ahead.
    QTest::addRow("generic passes are not stacked")
        << QList<Entry> { { u"Card A"_qs, with(stack, u"relevantDate"_qs, at(60)) },
                          { u"Card B"_qs, stack },
                          { u"Card, dated"_qs, relevantAt(120) } }
        << QStringList { u"Card A"_qs, u"Card, dated"_qs, u"Card B"_qs };
}

void tst_PassListModel::sortsByRelevance()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QStringList, expected);

    const auto collection = collectionOf(entries);
    QVERIFY(collection);
    PassListModel model;
    // Attached while the model is still empty, so it also checks the signals sent when the
    // collection is set and reports a breach of the model rules as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Set before the collection, so that the first sorting already goes by the fixed time and not
    // by the clock.
    model.setReferenceTime(reference);
    model.setCollection(collection.get());
    QCOMPARE(order(model), expected);

    // Stacked passes, and only they, share a group.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        // The identifier role gives what the pass says, even for a generic pass, while the group
        // role says whether it is stacked. The two differ for "Card A" and "Card B", which have
        // the identifier and an empty group.
        const bool stacked = index.data(PassListModel::GroupingIdentifierRole).toString() == u"festival"
            && index.data(PassListModel::TypeRole).toInt() != Pass::Generic;
        QCOMPARE(index.data(PassListModel::GroupRole).toString().isEmpty(), !stacked);
    }

    // The same order for passes noted and let go, as zentrin-info notes them.
    PassOrder noted(reference);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        // The pass is destroyed at the end of each turn, before order() is called, so the order
        // has to come from what add() noted and not from the pass.
        const std::unique_ptr<Pass> loaded(
            Pass::fromData(pass(QString::number(i), entry.description, entry.members, entry.typeMember)));
        QVERIFY(loaded);
        noted.add(*loaded, QString::number(i));
    }
    QStringList notedOrder;
    // The indexes count the calls of add(), which went through the entries in turn, so each leads
    // back to its entry.
    for (int index : noted.order())
        notedOrder.append(entries.at(index).description);
    QCOMPARE(notedOrder, expected);

    // The same order when the passes arrive one by one, and again after the reference
    // time moved away and back.
    PassCollection empty;
    empty.setFolder(m_dir.filePath(u"empty"_qs));
    PassListModel grown;
    QAbstractItemModelTester grownTester(&grown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grown.setReferenceTime(reference);
    grown.setCollection(&empty);
    // The event loop does not run between the imports, so rows have to be in place as soon as
    // importData returns. The description serves as serial number too, which keeps the passes of a
    // row distinct.
    for (const Entry &entry : entries) {
        QString error;
        QVERIFY2(empty.importData(pass(entry.description, entry.description, entry.members, entry.typeMember), &error),
                 qPrintable(error));
    }
    QCOMPARE(order(grown), expected);
    // Ten years on, all the dates in the rows are past and the expiry dates are reached, so the
    // order falls back to names. Going back must restore the order in full, without anything left
    // over from the detour.
    grown.setReferenceTime(reference.addYears(10));
    grown.setReferenceTime(reference);
    QCOMPARE(order(grown), expected);
}

// Rows arrive in batches while the folder is listed; a view that watches from the
// start ends with the order of a model made afterwards.
void tst_PassListModel::keepsOrderWhileListing()
{
    QList<Entry> entries;
    for (int i = 0; i < 150; ++i) {
        QJsonObject members;
        // Spreads the dates over offsets from -100 to 399 in a fixed but mixed order: i = 3 gives
        // 23757 % 500 - 100 = 157, and i = 0 gives -100, a past date. This assignment replaces the
        // whole object, so it has to come before the inserts below.
        if (i % 3 == 0)
            members = relevantAt((i * 7919) % 500 - 100);
        // Multiples of 5 taken modulo 4 give all four remainders, so there are four stacks whose
        // passes are scattered over the folder: stack 0 gets 0, 20, 40 and so on.
        if (i % 5 == 0)
            members.insert(u"groupingIdentifier"_qs, u"stack %1"_qs.arg(i % 4));
        if (i % 11 == 0)
            members.insert(u"voided"_qs, true);
        // Event tickets, because generic passes would ignore the identifier and there would be no
        // stacks to keep together.
        entries.append({ u"Pass %1"_qs.arg(i), members, "eventTicket" });
    }
    const QString folder = m_dir.filePath(u"listing"_qs);
    QVERIFY(QDir().mkpath(folder));
    for (qsizetype i = 0; i < entries.size(); ++i)
        QVERIFY(writeFile(folder + u"/%1.pkpass"_qs.arg(i),
                          pass(QString::number(i), entries.at(i).description, entries.at(i).members, "eventTicket")));

    PassCollection collection;
    PassListModel watching;
    QAbstractItemModelTester tester(&watching, QAbstractItemModelTester::FailureReportingMode::QtTest);
    watching.setReferenceTime(reference);
    // Set before the folder, so that this model is there for every batch and has to sort each into
    // the rows it already has.
    watching.setCollection(&collection);
    QSignalSpy inserted(&watching, &QAbstractItemModel::rowsInserted);
    collection.setFolder(folder);
    QTRY_VERIFY(!collection.isLoading());
    // Guards the point of the test: had all rows come in one insertion, the model would not have
    // had to merge anything.
    QVERIFY(inserted.count() > 1);

    PassListModel afterwards;
    afterwards.setReferenceTime(reference);
    afterwards.setCollection(&collection);
    QCOMPARE(watching.rowCount(), 150);
    // The second model sees the complete collection at once, so its order serves as the measure
    // for the one that was built up step by step.
    QCOMPARE(order(watching), order(afterwards));

    // Removing a stack's lead moves the stack.
    const QString lead = order(watching).first();
    // Just handed to remove(); afterwards the test looks for the description taken above and does
    // not touch the pointer again.
    Pass *first = watching.passAt(0);
    QString error;
    QVERIFY(collection.remove(first, &error));
    QCOMPARE(watching.rowCount(), 149);
    QVERIFY(!order(watching).contains(lead));
    // A model made after the removal again gives the measure, now for taking a pass out instead of
    // adding it.
    PassListModel fresh;
    fresh.setReferenceTime(reference);
    fresh.setCollection(&collection);
    QCOMPARE(order(watching), order(fresh));
}

void tst_PassListModel::roles()
{
    QJsonObject members {
        { u"logoText"_qs, u"Example Rail"_qs },
        { u"backgroundColor"_qs, u"rgb(10, 20, 30)"_qs },
        { u"foregroundColor"_qs, u"rgb(250, 250, 250)"_qs },
        { u"groupingIdentifier"_qs, u"trip"_qs },
        { u"relevantDate"_qs, at(3600) },
        { u"expirationDate"_qs, at(7200) },
    };
    // A boarding pass, since the group role is to be filled in and stays empty for generic passes.
    const auto collection = collectionOf({ { u"Train"_qs, members, "boardingPass" } });
    QVERIFY(collection);
    PassListModel model;
    model.setReferenceTime(reference);
    model.setCollection(collection.get());
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex index = model.index(0);

    QCOMPARE(index.data(PassListModel::PassRole).value<Pass *>(), collection->passes().first());
    QCOMPARE(index.data(PassListModel::TypeRole).toInt(), int(Pass::BoardingPass));
    QCOMPARE(index.data(PassListModel::OrganizationNameRole).toString(), u"Example Org"_qs);
    QCOMPARE(index.data(PassListModel::DescriptionRole).toString(), u"Train"_qs);
    QCOMPARE(index.data(PassListModel::LogoTextRole).toString(), u"Example Rail"_qs);
    QCOMPARE(index.data(PassListModel::BackgroundColorRole).value<QColor>(), QColor(10, 20, 30));
    QCOMPARE(index.data(PassListModel::ForegroundColorRole).value<QColor>(), QColor(250, 250, 250));
    // The pass names no label colour, and the role then gives the foreground colour.
    QCOMPARE(index.data(PassListModel::LabelColorRole).value<QColor>(), QColor(250, 250, 250));
    QCOMPARE(index.data(PassListModel::RelevantDateRole).toDateTime(), reference.addSecs(3600));
    const QVariantList dates = index.data(PassListModel::RelevantDatesRole).toList();
    // The pass has just the older single date. The list role still gives it, as one entry with the
    // date as its start, so a view can read the list alone.
    QCOMPARE(dates.size(), 1);
    QCOMPARE(dates.first().toMap().value(u"startDate"_qs).toDateTime(), reference.addSecs(3600));
    QCOMPARE(index.data(PassListModel::ExpirationDateRole).toDateTime(), reference.addSecs(7200));
    QCOMPARE(index.data(PassListModel::ExpiredRole).toBool(), false);
    QCOMPARE(index.data(PassListModel::VoidedRole).toBool(), false);
    QCOMPARE(index.data(PassListModel::GroupingIdentifierRole).toString(), u"trip"_qs);
    QVERIFY(!index.data(PassListModel::GroupRole).toString().isEmpty());
    QCOMPARE(index.data(PassListModel::FileNameRole).toString(), collection->fileName(collection->passes().first()));
    // The pass has no pictures.
    QCOMPARE(index.data(PassListModel::LogoSourceRole).toUrl(), QUrl());
    QCOMPARE(index.data(PassListModel::IconSourceRole).toUrl(), QUrl());

    // Later the pass has expired and is relevant no more.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Two hours on is exactly the expiry date, and the relevant date at one hour is past, so both
    // change in one step; a single dataChanged has to cover them. The index remains usable because
    // the one row has nowhere to move.
    model.setReferenceTime(reference.addSecs(7200));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(index.data(PassListModel::ExpiredRole).toBool(), true);
    QCOMPARE(index.data(PassListModel::RelevantDateRole).toDateTime(), QDateTime());

    const QHash<int, QByteArray> names = model.roleNames();
    // Views written in QML reach the roles by these names, so renaming one breaks them without any
    // compile error. The name itself is the failure message.
    for (const char *name : { "pass", "type", "organizationName", "description", "logoText", "backgroundColor",
                              "foregroundColor", "labelColor", "relevantDate", "relevantDates", "expirationDate",
                              "expired", "voided", "groupingIdentifier", "group", "logoSource", "iconSource" })
        QVERIFY2(names.values().contains(name), name);
}

// The model hands out addresses; pictures are decoded only when one is asked for, and
// not any more once the pass has left.
void tst_PassListModel::picturesFromTheProvider()
{
    QTemporaryDir dir;
    PassCollection collection;
    collection.setFolder(dir.path());
    QTRY_VERIFY(!collection.isLoading());
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"));
    // The logo exists at scales 1 and 2 and the icon at scale 3 alone, and each size is different,
    // so the size of a result tells which file was decoded.
    builder.addFile(u"logo.png"_qs, filledPng(QSize(16, 5), Qt::red));
    builder.addFile(u"logo@2x.png"_qs, filledPng(QSize(32, 10), Qt::blue));
    builder.addFile(u"icon@3x.png"_qs, filledPng(QSize(9, 9), Qt::green));
    QString error;
    QVERIFY(collection.importData(builder.build(), &error));
    PassListModel model;
    model.setCollection(&collection);
    const QUrl logo = model.index(0).data(PassListModel::LogoSourceRole).toUrl();
    const QUrl icon = model.index(0).data(PassListModel::IconSourceRole).toUrl();
    QCOMPARE(logo.scheme(), u"image"_qs);
    // The address has the form that Qt Quick uses for image providers: the host names the provider
    // and the path after the slash is the id.
    QCOMPARE(logo.host(), PassListModel::imageProviderId);
    const QString logoId = logo.path().mid(1);
    const QString iconId = icon.path().mid(1);

    QCOMPARE(PassListModel::image(logoId, 1).size(), QSize(16, 5));
    QCOMPARE(PassListModel::image(logoId, 2).size(), QSize(32, 10));
    // There is no logo at scale 3, so the densest one there is, at scale 2, is given.
    QCOMPARE(PassListModel::image(logoId, 3).size(), QSize(32, 10));
    // Only a denser picture than asked for: better than none.
    QCOMPARE(PassListModel::image(iconId, 1).size(), QSize(9, 9));
    // The part before the slash belongs to a listed pass, but pass.json is a file of the package
    // and not a picture, so the id gives nothing. The next two ids fail earlier: one names no
    // listed pass, the other has no slash at all.
    QVERIFY(PassListModel::image(logoId.section(u'/', 0, 0) + u"/pass.json", 1).isNull());
    QVERIFY(PassListModel::image(u"999999/logo"_qs, 1).isNull());
    QVERIFY(PassListModel::image(u"nonsense"_qs, 1).isNull());

    QVERIFY(collection.remove(collection.passes().first(), &error));
    QCOMPARE(model.rowCount(), 0);
    // The lookup is static and knows nothing but the id, so an id that a view still holds after
    // the removal has to end in a null image.
    QVERIFY(PassListModel::image(logoId, 1).isNull());
}

void tst_PassListModel::picturesReadFromTheFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addRow("rewritten in place") << u"rewrite"_qs;
    QTest::addRow("replaced by a rename") << u"rename"_qs;
    QTest::addRow("removed") << u"remove"_qs;
}

// A listed pass keeps none of its package: its pictures come from its file when asked
// for, and a file that is no longer the one listed gives no picture (never the new
// file's), and is listed again.
void tst_PassListModel::picturesReadFromTheFile()
{
    QFETCH(QString, change);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"a.pkpass"_qs);
    const QByteArray red = colouredPass(u"1"_qs, u"Old"_qs, Qt::red);
    QVERIFY(writeFile(fileName, red));
    PassCollection collection;
    collection.setFolder(dir.path());
    QTRY_VERIFY(!collection.isLoading());
    PassListModel model;
    model.setCollection(&collection);
    QCOMPARE(model.rowCount(), 1);
    const QString logoId = model.index(0).data(PassListModel::LogoSourceRole).toUrl().path().mid(1);
    QCOMPARE(PassListModel::image(logoId, 1).pixelColor(0, 0), QColor(Qt::red));
    // Kept for the checks after the change, when the collection still holds this pass although its
    // file is another.
    Pass *pass = collection.passes().constFirst();
    QCOMPARE(collection.packageData(pass), red);

    // Of the same size, so that only the file's identity tells the two apart.
    const QByteArray blue = colouredPass(u"1"_qs, u"New"_qs, Qt::blue);
    QCOMPARE(blue.size(), red.size());
    // Opened without truncating and written from the start, so the file on disk stays the same one
    // with new content. The bytes reach it at the latest when the file object is destroyed at the
    // end of this block.
    if (change == u"rewrite") {
        QTest::qWait(20); // another modification time
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(blue), blue.size());
    } else if (change == u"rename") {
        // Written under a name without the pass suffix and then moved over the old file, so the
        // folder never shows a half-written pass. std::rename replaces an existing target, which
        // QFile::rename refuses to do.
        QVERIFY(writeFile(dir.filePath(u"incoming"_qs), blue));
        QCOMPARE(std::rename(QFile::encodeName(dir.filePath(u"incoming"_qs)).constData(),
                             QFile::encodeName(fileName).constData()),
                 0);
    } else {
        QVERIFY(QFile::remove(fileName));
    }
    // Before the collection has seen the change: nothing rather than the other picture.
    QVERIFY(PassListModel::image(logoId, 1).isNull());
    // The strip was not asked for before, so the pass has to go to the file for it and must notice
    // there that the file is no longer the one listed.
    QVERIFY(pass->image(u"strip"_qs, 1).isNull());
    QVERIFY(collection.packageData(pass).isEmpty());

    if (change == u"remove") {
        QTRY_COMPARE(model.rowCount(), 0);
        return;
    }
    // While the folder is listed again there may be no row for a moment, and constFirst() must not
    // be called on an empty list; the empty text then just makes the check try again.
    QTRY_COMPARE(model.rowCount() == 1 ? collection.passes().constFirst()->description() : QString(), u"New"_qs);
    // The id is read afresh, since the old one was given out for the old file.
    const QString newLogoId = model.index(0).data(PassListModel::LogoSourceRole).toUrl().path().mid(1);
    QCOMPARE(PassListModel::image(newLogoId, 1).pixelColor(0, 0), QColor(Qt::blue));
}

void tst_PassListModel::bundlePicturesReadFromTheFile_data()
{
    QTest::addColumn<int>("compression");
    QTest::addRow("stored entries, read in place") << int(PackageBuilder::Stored);
    QTest::addRow("deflated entries, inflated again") << int(PackageBuilder::Deflated);
}

// An entry of a bundle keeps none of its package: its pictures and package bytes come
// from the bundle file, and nothing once the file is another.
void tst_PassListModel::bundlePicturesReadFromTheFile()
{
    QFETCH(int, compression);

    const QByteArray red = colouredPass(u"1"_qs, u"Old"_qs, Qt::red);
    const QByteArray green = colouredPass(u"2"_qs, u"Old"_qs, Qt::green);
    // The column holds the compression as an int, so it is turned back into the enumeration here.
    const QByteArray bundle = bundleOf({ red, green }, PackageBuilder::Compression(compression));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"b.pkpasses"_qs);
    QVERIFY(writeFile(fileName, bundle));
    PassCollection collection;
    PassListModel model;
    model.setCollection(&collection);
    collection.setFolder(dir.path());
    QTRY_VERIFY(!collection.isLoading());
    QCOMPARE(model.rowCount(), 2);
    // Red for one and green for the other shows that each id leads to its own entry in the bundle,
    // not just to the first one.
    QCOMPARE(PassListModel::image(logoIdOf(model, u"1"_qs), 1).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(PassListModel::image(logoIdOf(model, u"2"_qs), 1).pixelColor(0, 0), QColor(Qt::green));
    Pass *first
        = collection.find(PackageBuilder::passObject("generic").value(u"passTypeIdentifier"_qs).toString(), u"1"_qs);
    QVERIFY(first);
    // The bytes are those of the inner package as it was before bundling, whether its entry was
    // stored or deflated, and not the bundle.
    QCOMPARE(collection.packageData(first), red);
    QCOMPARE(first->image(u"strip"_qs, 1).pixelColor(0, 0), QColor(Qt::red));

    // The same passes in other colours, of the same size, written over the bundle.
    const QByteArray blue
        = bundleOf({ colouredPass(u"1"_qs, u"New"_qs, Qt::blue), colouredPass(u"2"_qs, u"New"_qs, Qt::blue) },
                   PackageBuilder::Compression(compression));
    // Taken before the bundle changes, so that the check below asks with an id from the old
    // listing.
    const QString logoId = logoIdOf(model, u"1"_qs);
    QTest::qWait(20); // another modification time
    // Deflated, the other colour may take other bytes: then written over the file's own.
    QVERIFY(blue.size() == bundle.size() ? writeThroughMapping(fileName, blue) : writeFile(fileName, blue));
    // Read again, so not kept: nothing rather than the other file's bytes.
    QVERIFY(PassListModel::image(logoId, 1).isNull());
    QVERIFY(first->image(u"logo"_qs, 1).isNull());
    QVERIFY(collection.packageData(first).isEmpty());
    // Both rows have to turn: one changed bundle file stands for all the passes in it.
    QTRY_COMPARE(order(model), QStringList({ u"New"_qs, u"New"_qs }));
    QCOMPARE(PassListModel::image(logoIdOf(model, u"1"_qs), 1).pixelColor(0, 0), QColor(Qt::blue));
}

void tst_PassListModel::stalePictureAsksForARescan_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("inBundle");
    // Image providers ask from a thread of their own, or from the collection's.
    QTest::addColumn<bool>("fromAnotherThread");
    // The rows pair each way of hiding a change with one calling thread: rewritten files are asked
    // for from another thread, files that are gone from the thread of the collection.
    QTest::addRow("pass file rewritten through a mapping, asked from another thread") << u"rewrite"_qs << false << true;
    QTest::addRow("stored bundle rewritten through a mapping, asked from another thread")
        << u"rewrite"_qs << true << true;
    QTest::addRow("pass file gone behind the folder's link") << u"remove"_qs << false << false;
    QTest::addRow("bundle gone behind the folder's link") << u"remove"_qs << true << false;
}

// A picture that finds its file changed or gone makes the collection look again, with
// changes that the collection's file watch cannot see: writes through a mapping, and a
// folder whose link is pointed at another directory (the watch follows the old one).
void tst_PassListModel::stalePictureAsksForARescan()
{
    QFETCH(QString, change);
    QFETCH(bool, inBundle);
    QFETCH(bool, fromAnotherThread);

    // Serial number 1 is in both kinds of package, so the rest of the test can look it up in the
    // same way. The bundle has a second pass to show that all its rows are renewed, not just the
    // one whose picture was asked for.
    const auto package = [&](const QString &description, const QColor &color) {
        const QByteArray pass = colouredPass(u"1"_qs, description, color);
        return inBundle ? bundleOf({ pass, colouredPass(u"2"_qs, description, color) }, PackageBuilder::Stored) : pass;
    };
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"wallet"_qs);
    QVERIFY(QDir().mkpath(dir.filePath(u"first"_qs)) && QDir().mkpath(dir.filePath(u"second"_qs)));
    // The collection is given the link and not the directory behind it, so the path of the folder
    // can later lead elsewhere without a change in the first directory.
    QVERIFY(QFile::link(dir.filePath(u"first"_qs), folder));
    const QString fileName = folder + (inBundle ? u"/b.pkpasses"_qs : u"/a.pkpass"_qs);
    const QByteArray old = package(u"Old"_qs, Qt::red);
    QVERIFY(writeFile(fileName, old));
    PassCollection collection;
    collection.setFolder(folder);
    QTRY_VERIFY(!collection.isLoading());
    PassListModel model;
    model.setCollection(&collection);
    const int rows = inBundle ? 2 : 1;
    QCOMPARE(model.rowCount(), rows);
    const QString logoId = logoIdOf(model, u"1"_qs);
    QCOMPARE(PassListModel::image(logoId, 1).pixelColor(0, 0), QColor(Qt::red));
    QTest::qWait(300); // the check that begins with the watch is over

    if (change == u"rewrite") {
        const QByteArray updated = package(u"New"_qs, Qt::blue);
        // writeThroughMapping refuses bytes of another length, so a difference here would make the
        // next step fail for a reason that has nothing to do with the model.
        QCOMPARE(updated.size(), old.size());
        QTest::qWait(20); // another modification time
        QVERIFY(writeThroughMapping(fileName, updated));
    } else {
        // The new link is made under another name and renamed over the old one. Renaming replaces
        // the link itself, so the path leads from the first directory to the empty second one in a
        // single step, and the pass file is gone under it.
        const QString link = dir.filePath(u"link"_qs);
        QVERIFY(QFile::link(dir.filePath(u"second"_qs), link));
        QCOMPARE(std::rename(QFile::encodeName(link).constData(), QFile::encodeName(folder).constData()), 0);
    }
    // The watch did not see it: the collection holds what it listed.
    QTest::qWait(500);
    // Without this check the test would prove nothing: had the watch noticed the change, the new
    // listing would not come from asking for the picture.
    QCOMPARE(order(model), QStringList(rows, u"Old"_qs));

    // Starts as a valid image of one pixel, so that a null image below can only be the result of
    // the call.
    QImage stale(1, 1, QImage::Format_RGB32);
    if (fromAnotherThread) {
        std::unique_ptr<QThread> asking(QThread::create([&] { stale = PassListModel::image(logoId, 1); }));
        asking->start();
        // The wait blocks this thread and its event loop, so image() has to return without help
        // from the collection's thread. It also ends before the image is read, so the two threads
        // do not use it at once.
        QVERIFY(asking->wait(10000));
    } else {
        stale = PassListModel::image(logoId, 1);
    }
    QVERIFY(stale.isNull());
    if (change == u"remove") {
        // Asking for the picture is the one thing that has happened since the change went
        // unnoticed, so the rescan must come from it. It runs once the event loop does, hence the
        // repeated check.
        QTRY_COMPARE(model.rowCount(), 0);
        return;
    }
    QTRY_COMPARE(order(model), QStringList(rows, u"New"_qs));
    QCOMPARE(PassListModel::image(logoIdOf(model, u"1"_qs), 1).pixelColor(0, 0), QColor(Qt::blue));
}

// Without a reference time the order follows the clock.
void tst_PassListModel::followsClock()
{
    QTemporaryDir dir;
    PassCollection collection;
    collection.setFolder(dir.path());
    QTRY_VERIFY(!collection.isLoading());
    // Whole seconds, so two to three seconds ahead: room for a slow machine to reach
    // the first check before the date has passed.
    const QString soon = QDateTime::currentDateTimeUtc().addSecs(3).toString(Qt::ISODate);
    QString error;
    QVERIFY(collection.importData(pass(u"1"_qs, u"Soon"_qs, { { u"relevantDate"_qs, soon } }), &error));
    // Has no date and a name that sorts before "Soon", so the two trade places as soon as the date
    // of the other has passed.
    QVERIFY(collection.importData(pass(u"2"_qs, u"Another"_qs), &error));
    PassListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // No reference time is set before this, which leaves the model on the clock.
    model.setCollection(&collection);
    QCOMPARE(order(model), QStringList({ u"Soon"_qs, u"Another"_qs }));
    // Nothing touches the model while this waits, so it has to wake up by itself and sort again
    // when the date passes.
    QTRY_COMPARE_WITH_TIMEOUT(order(model), QStringList({ u"Another"_qs, u"Soon"_qs }), 10000);
}

// With a position, the passes relevant by a near place lead, nearest first.
void tst_PassListModel::nearbyPassesFirst()
{
    // One case each: relevant by time, a coupon at about 556 m, a store card on the spot, an event
    // ticket at about 334 m, and a near ticket whose date is a day off.
    const auto collection = collectionOf(
        { { u"Concert"_qs, relevantAt(3600), "eventTicket" },
          { u"Bookshop, 550 m"_qs, locatedNorth(0.005), "coupon" },
          { u"Coffee, here"_qs, locatedNorth(0), "storeCard" },
          { u"Museum, 330 m"_qs, locatedNorth(0.003), "eventTicket" },
          { u"Later, 100 m"_qs, with(locatedNorth(0.001), u"relevantDate"_qs, at(86400)), "eventTicket" } });
    QVERIFY(collection);
    PassListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setReferenceTime(reference);
    model.setCollection(collection.get());
    // Without a position the places have no effect: 3600 comes before 86400, and the three undated
    // passes follow by name.
    const QStringList byTime
        = { u"Concert"_qs, u"Later, 100 m"_qs, u"Bookshop, 550 m"_qs, u"Coffee, here"_qs, u"Museum, 330 m"_qs };
    QCOMPARE(order(model), byTime);
    // The concert is an hour ahead and already counts as relevant now; the ticket dated a day
    // ahead does not.
    QCOMPARE(column(model, PassListModel::RelevantNowRole),
             QStringList({ u"true"_qs, u"false"_qs, u"false"_qs, u"false"_qs, u"false"_qs }));

    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    collection->setPosition(square);
    // One new position means one sorting, announced once, although several rows move.
    QCOMPARE(layouts.count(), 1);
    // Coffee at 0 m and the museum at 334 m now lead, ahead of the concert. The ticket at 111 m
    // does not, because its date is still a day away, and the bookshop at 556 m stays among the
    // rest.
    QCOMPARE(order(model),
             QStringList({ u"Coffee, here"_qs, u"Museum, 330 m"_qs, u"Concert"_qs, u"Later, 100 m"_qs,
                           u"Bookshop, 550 m"_qs }));
    QCOMPARE(column(model, PassListModel::RelevantNowRole),
             QStringList({ u"true"_qs, u"true"_qs, u"true"_qs, u"false"_qs, u"false"_qs }));
    QCOMPARE(model.index(0).data(PassListModel::RelevantTextRole).toString(), u"Round the corner"_qs);
    // The concert has no location with a text of its own, so the role gives its description.
    QCOMPARE(model.index(2).data(PassListModel::RelevantTextRole).toString(), u"Concert"_qs);
    // 0.003 degrees of latitude times about 111.2 km per degree are 333.6 m; the margin of a metre
    // allows for rounding.
    QVERIFY(qAbs(model.index(1).data(PassListModel::DistanceRole).toDouble() - 333.6) < 1);
    // The concert has no location. Not-a-number keeps that apart from a distance of 0, which would
    // mean being there.
    QVERIFY(std::isnan(model.index(2).data(PassListModel::DistanceRole).toDouble()));

    // A day later the dated pass near the square joins them; unknown again, time alone orders.
    model.setReferenceTime(reference.addSecs(86400));
    // The ticket is now exactly at its date, so at 111 m it takes its place between 0 and 334 m.
    // Just the first three rows are compared, those that are near.
    QCOMPARE(order(model).mid(0, 3), QStringList({ u"Coffee, here"_qs, u"Later, 100 m"_qs, u"Museum, 330 m"_qs }));
    model.setReferenceTime(reference);
    // A default coordinate is invalid and stands for an unknown position, so the order by time has
    // to come back unchanged.
    collection->setPosition(QGeoCoordinate());
    QCOMPARE(order(model), byTime);
}

void tst_PassListModel::positionFromASource()
{
    const auto collection = collectionOf({ { u"Alpha"_qs, {} }, { u"Coffee"_qs, locatedNorth(0), "storeCard" } });
    QVERIFY(collection);
    PassListModel model;
    model.setReferenceTime(reference);
    model.setCollection(collection.get());
    QCOMPARE(order(model), QStringList({ u"Alpha"_qs, u"Coffee"_qs }));

    // The test keeps the ownership of the source; the collection is given a plain pointer.
    auto source = std::make_unique<HandedPositions>();
    QSignalSpy moved(collection.get(), &PassCollection::positionChanged);
    collection->setPositionSource(source.get());
    QCOMPARE(collection->positionSource(), source.get());
    // 0.0003 degrees are about 33 m, near enough for the coffee card to lead. The 0.1 degrees
    // handed out next are about 11 km, and the order by name returns.
    source->hand(QGeoCoordinate(square.latitude() + 0.0003, square.longitude()));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(order(model), QStringList({ u"Coffee"_qs, u"Alpha"_qs }));
    source->hand(QGeoCoordinate(square.latitude() + 0.1, square.longitude()));
    QCOMPARE(order(model), QStringList({ u"Alpha"_qs, u"Coffee"_qs }));

    // No longer followed, and gone without harm.
    collection->setPositionSource(nullptr);
    source->hand(square);
    // The position handed out was the square itself, which would have put the coffee card first
    // had the collection still listened.
    QCOMPARE(order(model), QStringList({ u"Alpha"_qs, u"Coffee"_qs }));
    collection->setPositionSource(source.get());
    // Nothing is handed out after the source is set again, so this position comes from what the
    // source last knew.
    QCOMPARE(collection->position(), square);
    // Destroyed while still set: the collection has to drop its pointer by itself, or it would go
    // on to use a source that is gone.
    source.reset();
    QCOMPARE(collection->positionSource(), nullptr);
}

// Without a reference time, the role changes when the pass starts being relevant.
void tst_PassListModel::relevantNowFollowsClock()
{
    QTemporaryDir dir;
    PassCollection collection;
    collection.setFolder(dir.path());
    QTRY_VERIFY(!collection.isLoading());
    // Writing the start in whole seconds cuts off the fraction, so it lies between two and three
    // seconds ahead: from 10:00:00.9 it becomes 10:00:03, which is 2.1 s away.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(3);
    // The end is a day later, so once the pass has become relevant it stays so for the rest of the
    // test.
    const QJsonObject soon { { u"relevantDates"_qs,
                               QJsonArray {
                                   QJsonObject { { u"startDate"_qs, start.toString(Qt::ISODate) },
                                                 { u"endDate"_qs, start.addDays(1).toString(Qt::ISODate) } } } } };
    QString error;
    QVERIFY(collection.importData(pass(u"1"_qs, u"Soon"_qs, soon), &error));
    PassListModel model;
    model.setCollection(&collection);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // An interval counts from its start on, even when that is seconds away, unlike the single date
    // an hour ahead that already counts in nearbyPassesFirst.
    QCOMPARE(model.index(0).data(PassListModel::RelevantNowRole).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(model.index(0).data(PassListModel::RelevantNowRole).toBool(), 10000);
    QVERIFY(!changed.isEmpty());
    // The third argument of the signal is the list of changed roles. It has to name this role
    // outright; an empty list, which Qt reads as all roles, would not pass.
    QVERIFY(changed.constLast().at(2).value<QList<int>>().contains(PassListModel::RelevantNowRole));
}

// Runs with a core application, without a window system: decoding images and comparing colours do
// not need one.
QTEST_GUILESS_MAIN(tst_PassListModel)
#include "tst_passlistmodel.moc"
