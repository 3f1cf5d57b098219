/*
 * Answers questions about a pass's look by reading members of one JSON object on demand. The
 * object and its pass sit together in the private record, and the getters leave the conversion to
 * shared helpers. Nothing is parsed at construction.
 */
#include <zentrin/passappearance.h>

#include "jsonmembers_p.h"
#include "pass_p.h"

namespace Zentrin {

class PassAppearancePrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

// Delegates with an empty object and no pass, so d is set here too and the getters need no null
// check.
PassAppearance::PassAppearance()
    : PassAppearance(QJsonObject(), nullptr)
{ }

PassAppearance::PassAppearance(const QJsonObject &object, const Pass *pass)
    : d(new PassAppearancePrivate(pass, object))
{ }

PassAppearance::PassAppearance(const PassAppearance &other) = default;
PassAppearance::PassAppearance(PassAppearance &&other) noexcept = default;
PassAppearance &PassAppearance::operator=(const PassAppearance &other) = default;
PassAppearance &PassAppearance::operator=(PassAppearance &&other) noexcept = default;
PassAppearance::~PassAppearance() = default;

QColor PassAppearance::footerBackgroundColor() const
{
    return parseColor(stringMember(d->obj, "footerBackgroundColor"));
}

std::optional<bool> PassAppearance::usesAutomaticColors() const
{
    // The optional has room for a state besides true and false, which the plain bool of
    // suppressesHeaderDarkening() lacks.
    return optionalBoolMember(d->obj, "useAutomaticColors");
}

bool PassAppearance::suppressesHeaderDarkening() const
{
    return boolMember(d->obj, "suppressHeaderDarkening");
}

QString PassAppearance::eventLogoText() const
{
    // Takes the whole record, not just its object, because the translation belongs to the pass.
    return translatedMember(*d, "eventLogoText");
}

std::optional<bool> PassAppearance::suppressesStripShine() const
{
    return optionalBoolMember(d->obj, "suppressStripShine");
}

QStringList PassAppearance::preferredStyleSchemes() const
{
    return stringListMember(d->obj, "preferredStyleSchemes");
}

} // namespace Zentrin
