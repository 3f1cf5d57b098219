// Loads the input as a pass package, from memory and from a file, and reads everything a viewer would.
#include <zentrin/pass.h>
#include <zentrin/passloader.h>
#include <zentrin/textbounds.h>

#include "contentreading.h"
#include "fuzzsupport.h"

#include <QMetaProperty>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>

using namespace Zentrin;

namespace {

void readField(const Field &field)
{
    field.key();
    field.label();
    field.value();
    field.valueDisplayString();
    // The one text composed from pass data stays within its bound.
    if (field.changeMessage().size() > maximumComposedTextLength)
        __builtin_trap();
    field.textAlignment();
    field.currencyCode();
}

void readBarcode(const Barcode &barcode)
{
    barcode.alternativeText();
    barcode.format();
    barcode.message();
    barcode.messageEncoding();
}

void readLocation(const Location &location)
{
    location.latitude();
    location.longitude();
    location.altitude();
    location.relevantText();
}

// Runs twice on the same lists, once while the pass lives and once after it is deleted.
void readValues(const QList<Field> &fields, const QList<Barcode> &barcodes, const QList<Location> &locations)
{
    for (const Field &field : fields)
        readField(field);
    for (const Barcode &barcode : barcodes)
        readBarcode(barcode);
    for (const Location &location : locations)
        readLocation(location);
}

void readImages(const Pass &pass)
{
    static const char *const baseNames[] = { "icon", "logo", "strip", "background", "footer", "thumbnail" };
    // 4000000000 is above 2147483647, the largest 32-bit signed int, so a conversion to int on the
    // way would turn negative. Ratio 1 comes again at the end to repeat a request after the
    // extreme ones.
    static const unsigned int ratios[] = { 0, 1, 3, 4000000000u, 1 };
    for (const char *baseName : baseNames) {
        const QString name = QLatin1String(baseName);
        pass.hasImage(name);
        for (unsigned int ratio : ratios)
            pass.image(name, ratio);
    }
    pass.hasIcon();
    pass.hasLogo();
    pass.hasStrip();
    pass.hasBackground();
    pass.hasFooter();
    pass.hasThumbnail();
    pass.icon();
    pass.logo(2);
    pass.strip(3);
    pass.background();
    pass.footer(4000000000u);
    pass.thumbnail(0);
}

// The input as a file, so that a load also goes through the library's device reader
// rather than only through libzip's buffer reader.
QString inputFile(const QByteArray &bytes)
{
    // One temporary file serves all runs. Each run has to truncate it and also seek back: after a
    // 100-byte input, a 10-byte input written without the seek would start at offset 100 behind a
    // gap of zeros. The flush matters because the pass opens the file by name and would not see
    // bytes still in this object's buffer.
    static QTemporaryFile file;
    static const bool opened = file.open();
    if (!opened || !file.resize(0) || !file.seek(0) || file.write(bytes) != bytes.size() || !file.flush())
        __builtin_trap(); // the machine, not the library
    return file.fileName();
}

// Both readers see the same bytes, so both passes must read the same.
bool sameReading(const Pass &fromData, const Pass &fromFile)
{
    // Fields are compared by count only; rawData() compares the package byte for byte.
    return fromData.type() == fromFile.type() && fromData.serialNumber() == fromFile.serialNumber()
        && fromData.description() == fromFile.description() && fromData.logoText() == fromFile.logoText()
        && fromData.fields().size() == fromFile.fields().size() && fromData.rawData() == fromFile.rawData()
        && fromData.icon(1).size() == fromFile.icon(1).size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietEnglishProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray package = FuzzSupport::bytes(data, size);
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    const std::unique_ptr<Pass> filePass(Pass::fromFile(inputFile(package)));
    if (bool(pass) != bool(filePass) || (pass && !sameReading(*pass, *filePass)))
        __builtin_trap();
    // The loader that gives reasons loads exactly what the specified one does.
    PassLoader loader;
    const std::unique_ptr<Pass> loaderPass(loader.fromData(package));
    if (bool(loaderPass) != bool(pass) || loader.errorString().isEmpty() != bool(pass)
        || (loader.error() == PassLoader::Error::NoError) != bool(pass))
        __builtin_trap();
    if (!pass)
        return 0;

    pass->type();
    pass->description();
    pass->organizationName();
    pass->passTypeIdentifier();
    pass->serialNumber();
    pass->groupingIdentifier();
    pass->authenticationToken();
    pass->logoText();
    pass->expirationDate();
    pass->relevantDate();
    pass->isVoided();
    pass->maximumDistance();
    pass->backgroundColor();
    pass->foregroundColor();
    pass->labelColor();
    pass->webServiceUrl();
    pass->passUpdateUrl();
    if (auto *boardingPass = qobject_cast<BoardingPass *>(pass.get()))
        boardingPass->transitType();

    const QList<QList<Field>> sections = { pass->headerFields(), pass->primaryFields(), pass->secondaryFields(),
                                           pass->auxiliaryFields(), pass->backFields() };
    for (const QList<Field> &section : sections) {
        for (const Field &field : section)
            readField(field);
    }
    const QList<Field> fields = pass->fields();
    // Each lookup walks the fields: looking up every one would make a pass of many
    // fields a timeout of this loop rather than of the library.
    constexpr qsizetype keysLookedUp = 64;
    for (qsizetype i = 0; i < std::min(fields.size(), keysLookedUp); ++i)
        readField(pass->field(fields.at(i).key()));
    readField(pass->field(QStringLiteral("no such key")));
    pass->fieldsVariantMap();
    const QList<Barcode> barcodes = pass->barcodes();
    const QList<Location> locations = pass->locations();
    readValues(fields, barcodes, locations);

    readImages(*pass);
    ContentReading::readContent(*pass);
    if (pass->rawData() != package)
        __builtin_trap();

    // What QML sees goes through the meta-object.
    const QMetaObject *metaObject = pass->metaObject();
    for (int i = 0; i < metaObject->propertyCount(); ++i)
        metaObject->property(i).read(pass.get());

    // Values kept past their pass read as values without one.
    pass.reset();
    readValues(fields, barcodes, locations);
    return 0;
}
