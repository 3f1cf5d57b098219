#ifndef ZENTRIN_QML_REGISTRATIONS_H
#define ZENTRIN_QML_REGISTRATIONS_H

#include <zentrin/barcode.h>
#include <zentrin/field.h>
#include <zentrin/pass.h>

#include <QtQml/qqml.h>

// Passes reach QML only from the application, which loads them; a document
// that tries to make one is refused.
struct PassForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(Pass)
    QML_UNCREATABLE("")
    QML_FOREIGN(Zentrin::Pass)
};

struct BoardingPassForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(BoardingPass)
    QML_UNCREATABLE("")
    QML_FOREIGN(Zentrin::BoardingPass)
};

struct FieldForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(field)
    QML_FOREIGN(Zentrin::Field)
};

struct BarcodeForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(barcode)
    QML_FOREIGN(Zentrin::Barcode)
};

// One meta-object cannot be both the value type "barcode" and the enumeration
// namespace "Barcode"; this subclass lends the formats a meta-object of their own.
class BarcodeDerived : public Zentrin::Barcode
{
    Q_GADGET
};

// A namespace rather than a struct: only a declaring namespace makes Qt 6.4's type
// registration treat the foreign meta-object as an enumeration namespace.
namespace BarcodeDerivedForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(Barcode)
QML_FOREIGN_NAMESPACE(BarcodeDerived)
Q_CLASSINFO("QML.ForeignIsNamespace", "true")
} // namespace BarcodeDerivedForeign

#endif
