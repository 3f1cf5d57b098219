/*
 * Presents one pass to a document as plain values. setPass() chooses the pass and announces it
 * with passChanged(); the getters then read the current pass at each call and convert its parts,
 * many through ContentMaps, without caching anything. With no pass they give empty or default
 * values instead of failing. The methods that take a Field or Barcode work on that argument alone
 * and do not need a pass.
 */
#include "passcontent.h"

#include "contentmaps.h"

using namespace Zentrin;

PassContent::PassContent(QObject *parent)
    : QObject(parent)
{ }

Pass *PassContent::pass() const
{
    return m_pass;
}

// Setting the same pass again emits nothing. Null is accepted and clears the pass. The pass is not
// owned: nothing here deletes the old one.
void PassContent::setPass(Pass *pass)
{
    if (m_pass == pass)
        return;
    // Drops all connections from the old pass to this object. Otherwise its later destruction
    // would emit passChanged() although another pass is shown.
    if (m_pass)
        disconnect(m_pass, nullptr, this, nullptr);
    m_pass = pass;
    // A pass destroyed while shown reads as none.
    if (pass)
        connect(pass, &QObject::destroyed, this, &PassContent::passChanged);
    // Emitted after m_pass is stored, so that bindings evaluated during the signal already read
    // the new pass.
    Q_EMIT passChanged();
}

QString PassContent::catalogLanguage() const
{
    return m_pass ? m_pass->catalog().language() : QString();
}

QStringList PassContent::catalogLanguages() const
{
    return m_pass ? m_pass->catalogLanguages() : QStringList();
}

QVariantList PassContent::relevantDates() const
{
    return m_pass ? ContentMaps::relevantDates(m_pass->relevantDates()) : QVariantList();
}

QVariantList PassContent::beacons() const
{
    return m_pass ? ContentMaps::beacons(m_pass->beacons()) : QVariantList();
}

// Converts a default payload when there is no pass, so the map has its isPresent key in either
// case, unlike the getters that return an empty map.
QVariantMap PassContent::nfc() const
{
    return ContentMaps::nfc(m_pass ? m_pass->nfc() : NfcPayload());
}

QVariantMap PassContent::semantics() const
{
    return m_pass ? m_pass->semantics().toVariantMap() : QVariantMap();
}

// The same tags as semantics(), but limited to dates and delivered as date values.
QVariantMap PassContent::semanticDates() const
{
    return m_pass ? ContentMaps::semanticDates(m_pass->semantics()) : QVariantMap();
}

QString PassContent::teamIdentifier() const
{
    return m_pass ? m_pass->teamIdentifier() : QString();
}

QUrl PassContent::appLaunchUrl() const
{
    return m_pass ? m_pass->appLaunchUrl() : QUrl();
}

QVariantList PassContent::associatedStoreIdentifiers() const
{
    return m_pass ? ContentMaps::identifiers(m_pass->associatedStoreIdentifiers()) : QVariantList();
}

QVariantList PassContent::auxiliaryStoreIdentifiers() const
{
    return m_pass ? ContentMaps::identifiers(m_pass->auxiliaryStoreIdentifiers()) : QVariantList();
}

QVariantMap PassContent::passJson() const
{
    return m_pass ? m_pass->passJson().toVariantMap() : QVariantMap();
}

// A variant and not a map, since the value need not be an object. Without a pass it is invalid,
// which a document reads as undefined.
QVariant PassContent::userInfo() const
{
    return m_pass ? m_pass->userInfo().toVariant() : QVariant();
}

bool PassContent::isSharingProhibited() const
{
    return m_pass && m_pass->isSharingProhibited();
}

QVariantMap PassContent::appearance() const
{
    return m_pass ? ContentMaps::appearance(m_pass->appearance()) : QVariantMap();
}

QVariantMap PassContent::links() const
{
    return m_pass ? ContentMaps::links(m_pass->links()) : QVariantMap();
}

QVariantList PassContent::upcomingEvents() const
{
    return m_pass ? ContentMaps::upcomingEvents(m_pass->upcomingEvents()) : QVariantList();
}

QVariantList PassContent::featuredActions() const
{
    return m_pass ? ContentMaps::featuredActions(m_pass->featuredActions()) : QVariantList();
}

// As with nfc(), a default request stands in for a missing pass to keep the isPresent key.
QVariantMap PassContent::personalization() const
{
    return ContentMaps::personalization(m_pass ? m_pass->personalization() : PersonalizationRequest());
}

// Returned as Field values, not maps, so that a document can hand each one to fieldStyle(),
// attributedValue() or fieldSemantics().
QList<Field> PassContent::additionalInfoFields() const
{
    return m_pass ? m_pass->additionalInfoFields() : QList<Field>();
}

QList<Field> PassContent::footerFields() const
{
    return m_pass ? m_pass->footerFields() : QList<Field>();
}

// Without a pass this is the name of the Classic layout, not an empty string.
QString PassContent::layout() const
{
    return Zentrin::layoutName(m_pass ? m_pass->layout() : Zentrin::PassLayout::Classic);
}

// Any layout other than PosterGeneric gives an empty map without the section keys, so a document
// has to check layout() or the key before it iterates a section.
QVariantMap PassContent::posterFields() const
{
    if (!m_pass || m_pass->layout() != Zentrin::PassLayout::PosterGeneric)
        return {};
    return ContentMaps::posterFields(m_pass->posterFields());
}

QVariantMap PassContent::fieldStyle(const Field &field) const
{
    return ContentMaps::fieldStyle(field.style());
}

QVariant PassContent::attributedValue(const Field &field) const
{
    return field.attributedValue();
}

QVariantMap PassContent::fieldSemantics(const Field &field) const
{
    return field.semantics().toVariantMap();
}

QString PassContent::symbology(const Barcode &barcode) const
{
    return symbologyName(barcode.symbology());
}
