/*
 * Checks that value types of the pass library read like default-constructed ones once moved away,
 * and that the target of the move got the value. A reader function flattens a value into a
 * QVariantList; readMovedFrom moves a copy, reads the target and then the source, and the source's
 * reading is compared with that of a fresh default. One test does this directly for three types
 * from a pass it builds; the other picks a check by type name from a map and gets back an empty
 * string or the reason for failure. Data rows run both for move construction and move assignment.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"
#include "realpasses.h"

#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace Zentrin;

namespace {

// Flattens the field into one list, so a single == covers these accessors together and a leftover
// in one of them is enough to fail. The alignment goes in as int, which QVariant compares
// directly.
QVariantList readField(const Field &field)
{
    return { field.key(),           field.label(),
             field.value(),         field.valueDisplayString(),
             field.changeMessage(), int(field.textAlignment()),
             field.currencyCode() };
}

QVariantList readBarcode(const Barcode &barcode)
{
    return { barcode.alternativeText(), int(barcode.format()), barcode.message(), barcode.messageEncoding() };
}

QVariantList readLocation(const Location &location)
{
    // NaN never compares equal; its text does.
    return { QString::number(location.latitude()), QString::number(location.longitude()),
             QString::number(location.altitude()), location.relevantText() };
}

// Moves `value` away by construction or assignment and reads the value left behind.
template<typename Value>
QVariantList readMovedFrom(Value value, bool byAssignment, const std::function<QVariantList(const Value &)> &read)
{
    // Has to be read before the move, as there is nothing to hold the target against afterwards.
    // `value` is a by-value parameter, so the fixture it came from stays untouched and can be used
    // again.
    const QVariantList before = read(value);
    if (byAssignment) {
        Value target;
        // The target starts as a default value, so this runs assignment and not construction. In
        // both branches the target is destroyed before the source is read, so what is left behind
        // is seen without a living target.
        target = std::move(value);
        if (read(target) != before)
            return { QStringLiteral("the target lost the value") };
    } else {
        const Value target(std::move(value));
        if (read(target) != before)
            return { QStringLiteral("the target lost the value") };
    }
    // A moved-from value can also be assigned to again.
    const QVariantList left = read(value); // NOLINT(bugprone-use-after-move)
    // `left` is returned only if a freshly assigned default reads the same. A source that kept
    // something, say the key "gate", reads differently from the default assigned over it, so that
    // case also yields the marker and not the kept content.
    value = Value();
    return read(value) == left ? left : QVariantList { QStringLiteral("assigning again changed it") };
}

QVariant optionalText(std::optional<bool> value)
{
    // Keeps three states apart: true, false and no value. With value_or(false) an unset option
    // would read like one set to false.
    return value ? QVariant(*value) : QVariant(QStringLiteral("unset"));
}

// Why a non-empty value moved away does not leave an empty one behind; empty when it does.
template<typename Value>
QString movedFromProblem(const Value &value, bool byAssignment, const std::function<QVariantList(const Value &)> &read)
{
    // A value that already reads as empty would pass whether or not the move cleared it, so the
    // fixture is checked first. This also catches a reader whose accessors miss everything the
    // fixture holds.
    if (read(value) == read(Value()))
        return QStringLiteral("the fixture value is empty");
    const QVariantList left = readMovedFrom<Value>(value, byAssignment, read);
    return left == read(Value()) ? QString()
                                 : QStringLiteral("left behind: ") + QVariant(left).toStringList().join(u'|');
}

std::unique_ptr<Pass> loadFixture(const QByteArray &passJson)
{
    // Each fixture gets a strings file and personalization.json besides its pass.json, so that the
    // catalog and the personalization request have content to lose. The unique_ptr takes over the
    // raw pointer that fromData returns.
    std::unique_ptr<Pass> pass(Pass::fromData(
        PackageBuilder()
            .addFile(QStringLiteral("pass.json"), passJson)
            .addFile(QStringLiteral("en.lproj/pass.strings"), "\"org_name\" = \"Example Air\";\n")
            .addFile(QStringLiteral("personalization.json"),
                     R"({"requiredPersonalizationFields": ["PKPassPersonalizationFieldName"], "description": "Join"})")
            .build()));
    // QVERIFY leaves by a plain return, which a function with a result cannot use, so a failed
    // load ends the whole program here. Callers may therefore dereference the result without a
    // check.
    if (!pass)
        qFatal("fixture package failed to load");
    return pass;
}

} // namespace

class tst_MovedFrom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test ties a _data slot to its test by name, so the two have to be renamed together.
    void readsAsEmpty_data();
    void readsAsEmpty();
    void contentValuesReadAsEmpty_data();
    void contentValuesReadAsEmpty();
};

void tst_MovedFrom::readsAsEmpty_data()
{
    QTest::addColumn<bool>("byAssignment");
    QTest::addRow("move construction") << false;
    QTest::addRow("move assignment") << true;
}

void tst_MovedFrom::readsAsEmpty()
{
    QFETCH(bool, byAssignment);

    const QJsonObject field { { QStringLiteral("key"), QStringLiteral("gate") },
                              { QStringLiteral("label"), QStringLiteral("Gate") },
                              { QStringLiteral("value"), 12 },
                              { QStringLiteral("changeMessage"), QStringLiteral("Now %@") } };
    QJsonObject passJson
        = PackageBuilder::passObject("generic", { { QStringLiteral("primaryFields"), QJsonArray { field } } });
    passJson.insert(QStringLiteral("barcodes"),
                    QJsonArray { QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                               { QStringLiteral("message"), QStringLiteral("M") },
                                               { QStringLiteral("altText"), QStringLiteral("A") } } });
    passJson.insert(QStringLiteral("locations"),
                    QJsonArray { QJsonObject { { QStringLiteral("latitude"), 1.5 },
                                               { QStringLiteral("longitude"), 2.5 },
                                               { QStringLiteral("relevantText"), QStringLiteral("Here") } } });
    std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(passJson)));
    QVERIFY(pass);
    // constFirst() below needs a non-empty list, so a part that was not parsed stops the test
    // here.
    QCOMPARE(pass->primaryFields().size(), 1);
    QCOMPARE(pass->barcodes().size(), 1);
    QCOMPARE(pass->locations().size(), 1);

    // The type argument is needed: Value cannot be deduced from a plain function passed where a
    // std::function is expected. The list element is copied into the parameter, so the pass keeps
    // its own and the last check can still read it.
    QCOMPARE(readMovedFrom<Field>(pass->primaryFields().constFirst(), byAssignment, readField), readField(Field()));
    QCOMPARE(readMovedFrom<Barcode>(pass->barcodes().constFirst(), byAssignment, readBarcode), readBarcode(Barcode()));
    QCOMPARE(readMovedFrom<Location>(pass->locations().constFirst(), byAssignment, readLocation),
             readLocation(Location()));
    // The values were not empty to begin with.
    QVERIFY(readField(pass->primaryFields().constFirst()) != readField(Field()));
}

void tst_MovedFrom::contentValuesReadAsEmpty_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("byAssignment");
    // Seventeen types with two rows each give 34 runs. A name added here needs an entry with the
    // same spelling in the map of checks, or its rows fail at the lookup.
    for (const char *type :
         { "FieldStyle", "PassCatalog", "RelevantDate", "Beacon", "NfcPayload", "SemanticTags", "Seat", "PersonName",
           "CurrencyAmount", "WifiNetwork", "EventDateInfo", "PassAppearance", "PassLinks", "UpcomingEvent",
           "FeaturedAction", "PersonalizationRequest", "PosterFields" }) {
        QTest::addRow("%s, move construction", type) << QString::fromLatin1(type) << false;
        QTest::addRow("%s, move assignment", type) << QString::fromLatin1(type) << true;
    }
}

void tst_MovedFrom::contentValuesReadAsEmpty()
{
    QFETCH(QString, type);
    QFETCH(bool, byAssignment);

    const std::unique_ptr<Pass> boarding = loadFixture(boardingPassJson());
    const std::unique_ptr<Pass> event = loadFixture(eventTicketJson());
    const std::unique_ptr<Pass> poster = loadFixture(
        R"({"posterGeneric":{"footerFields":[{"key":"foot","value":"Welcome"}],"primaryFields":[{"key":"p"}]}})");
    QVERIFY(!poster->posterFields().footerFields().isEmpty());
    // From here on the lines guard the constFirst() calls in the checks. Values that are not
    // lists, such as nfc() or links(), have no guard, since movedFromProblem reports an empty one
    // itself.
    QVERIFY(!boarding->relevantDates().isEmpty());
    QVERIFY(!boarding->beacons().isEmpty());
    QVERIFY(!boarding->semantics().seats().isEmpty());
    QVERIFY(!boarding->semantics().wifiAccess().isEmpty());
    QVERIFY(!event->upcomingEvents().isEmpty());
    QVERIFY(!event->featuredActions().isEmpty());
    // The joined list is a named local because `styled` is an iterator into it and is dereferenced
    // later, inside the FieldStyle check.
    const QList<Field> fields = boarding->auxiliaryFields() + boarding->primaryFields() + boarding->backFields();
    // Looks for the first field with a date style, because a field without styling could read like
    // a default FieldStyle and leave nothing to test.
    const auto styled = std::find_if(fields.cbegin(), fields.cend(), [](const Field &field) {
        return field.style().dateStyle() != FieldStyle::DateStyle::Unspecified;
    });
    QVERIFY(styled != fields.cend());

    const bool by = byAssignment;
    // Each check is stored as a function and only the one looked up below is run, so a row moves a
    // single type. The lambdas capture by reference and are valid only while the locals of this
    // function live.
    const std::map<QString, std::function<QString()>> checks {
        { QStringLiteral("FieldStyle"),
          [&] {
              return movedFromProblem<FieldStyle>(styled->style(), by, [](const FieldStyle &style) {
                  // hasRow() is read beside row(), so a flag left set shows even if the row number
                  // reads as its default.
                  return QVariantList { int(style.dateStyle()),   int(style.timeStyle()),
                                        int(style.numberStyle()), style.isRelative(),
                                        style.isDate(),           int(style.dataDetectorTypes()),
                                        style.hasRow(),           style.row() };
              });
          } },
        { QStringLiteral("PassCatalog"),
          [&] {
              return movedFromProblem<PassCatalog>(boarding->catalog(), by, [](const PassCatalog &catalog) {
                  return QVariantList { catalog.language(), catalog.isEmpty(),
                                        catalog.translate(QStringLiteral("org_name")) };
              });
          } },
        { QStringLiteral("RelevantDate"),
          [&] {
              return movedFromProblem<RelevantDate>(
                  boarding->relevantDates().constFirst(), by, [](const RelevantDate &date) {
                      return QVariantList { date.isInterval(), date.date(), date.startDate(), date.endDate(),
                                            date.isValid() };
                  });
          } },
        { QStringLiteral("Beacon"),
          [&] {
              return movedFromProblem<Beacon>(boarding->beacons().constFirst(), by, [](const Beacon &beacon) {
                  return QVariantList { beacon.proximityUuid(), beacon.hasMajor(),    beacon.majorNumber(),
                                        beacon.hasMinor(),      beacon.minorNumber(), beacon.relevantText() };
              });
          } },
        { QStringLiteral("NfcPayload"),
          [&] {
              return movedFromProblem<NfcPayload>(event->nfc(), by, [](const NfcPayload &nfc) {
                  return QVariantList { nfc.isPresent(), nfc.message(), nfc.encryptionPublicKey(),
                                        nfc.requiresAuthentication() };
              });
          } },
        { QStringLiteral("SemanticTags"),
          [&] {
              return movedFromProblem<SemanticTags>(boarding->semantics(), by, [](const SemanticTags &tags) {
                  return QVariantList { tags.toVariantMap(), tags.flightCode(), tags.seats().size() };
              });
          } },
        { QStringLiteral("Seat"),
          [&] {
              // Temporaries in this call chain last until the end of the full expression, so the
              // reference from constFirst() holds for the whole call, in which the value is
              // copied.
              return movedFromProblem<Seat>(boarding->semantics().seats().constFirst(), by, [](const Seat &seat) {
                  return QVariantList { seat.section(),    seat.row(),  seat.number(),
                                        seat.identifier(), seat.type(), seat.description() };
              });
          } },
        { QStringLiteral("PersonName"),
          [&] {
              return movedFromProblem<PersonName>(
                  boarding->semantics().passengerName(), by, [](const PersonName &name) {
                      return QVariantList { name.givenName(), name.familyName(), name.namePrefix(), name.nickname() };
                  });
          } },
        { QStringLiteral("CurrencyAmount"),
          [&] {
              return movedFromProblem<CurrencyAmount>(
                  event->semantics().balance(), by, [](const CurrencyAmount &amount) {
                      return QVariantList { amount.amount(), amount.currencyCode(), amount.isEmpty() };
                  });
          } },
        { QStringLiteral("WifiNetwork"),
          [&] {
              return movedFromProblem<WifiNetwork>(boarding->semantics().wifiAccess().constFirst(), by,
                                                   [](const WifiNetwork &network) {
                                                       return QVariantList { network.ssid(), network.password() };
                                                   });
          } },
        { QStringLiteral("EventDateInfo"),
          [&] {
              return movedFromProblem<EventDateInfo>(
                  event->semantics().eventStartDateInfo(), by, [](const EventDateInfo &info) {
                      return QVariantList { info.date(), info.timeZone(), info.isUnannounced(), info.isEmpty() };
                  });
          } },
        { QStringLiteral("PassAppearance"),
          [&] {
              return movedFromProblem<PassAppearance>(event->appearance(), by, [](const PassAppearance &look) {
                  return QVariantList { look.footerBackgroundColor(),
                                        optionalText(look.usesAutomaticColors()),
                                        look.suppressesHeaderDarkening(),
                                        look.eventLogoText(),
                                        optionalText(look.suppressesStripShine()),
                                        look.preferredStyleSchemes() };
              });
          } },
        { QStringLiteral("PassLinks"),
          [&] {
              return movedFromProblem<PassLinks>(event->links(), by, [](const PassLinks &links) {
                  // The count comes first and one URL per link follows, so two links give three
                  // elements and an empty set gives just { 0 }.
                  QVariantList read { links.links().size() };
                  for (PassLinks::Link link : links.links())
                      read << links.url(link);
                  return read;
              });
          } },
        { QStringLiteral("UpcomingEvent"),
          [&] {
              return movedFromProblem<UpcomingEvent>(
                  event->upcomingEvents().constFirst(), by, [](const UpcomingEvent &upcoming) {
                      return QVariantList { upcoming.identifier(), upcoming.name(), upcoming.type(),
                                            upcoming.isActive(), upcoming.date() };
                  });
          } },
        { QStringLiteral("FeaturedAction"),
          [&] {
              return movedFromProblem<FeaturedAction>(
                  event->featuredActions().constFirst(), by, [](const FeaturedAction &action) {
                      return QVariantList { action.identifier(), action.type(), action.url() };
                  });
          } },
        { QStringLiteral("PersonalizationRequest"),
          [&] {
              return movedFromProblem<PersonalizationRequest>(
                  boarding->personalization(), by, [](const PersonalizationRequest &request) {
                      return QVariantList { request.isPresent(), request.requiredFields(), request.description() };
                  });
          } },
        { QStringLiteral("PosterFields"),
          [&] {
              return movedFromProblem<PosterFields>(poster->posterFields(), by, [](const PosterFields &fields) {
                  // value(0) falls back to a default Field on an empty list, so the reader also
                  // works on a default or moved-from value, where constFirst() would need an
                  // element.
                  return QVariantList { fields.primaryFields().size(), fields.footerFields().size(),
                                        fields.footerFields().value(0).valueDisplayString() };
              });
          } },
    };
    const auto check = checks.find(type);
    // A misspelled type name fails here instead of passing without a check.
    QVERIFY(check != checks.end());
    QCOMPARE(check->second(), QString());
}

QTEST_GUILESS_MAIN(tst_MovedFrom)
#include "tst_movedfrom.moc"
