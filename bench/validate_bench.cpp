// Validating the typical pass, signed, beside what an application does without the
// validator: loading it and verifying its signature.

#include "fixtures.h"
#include "packagefiles.h"
#include "signing.h"

#include <zentrin/pass.h>
#include <zentrin/passloader.h>
#include <zentrin/passvalidator.h>
#include <zentrin/passverifier.h>

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

using Signing::Credential;

// The signed package together with the root certificate in PEM form, which a verifier or validator
// needs as its trust anchor to accept the signature.
struct SignedTypicalPass
{
    QByteArray package;
    QByteArray anchor;
};

// Creates a chain of three certificates, root, intermediate and signer, and signs the typical
// members once per process. Only the root is exported as an anchor; the intermediate goes into the
// signing call.
const SignedTypicalPass &signedTypicalPass()
{
    static const SignedTypicalPass signedPass = [] {
        const Credential::Validity validity = Credential::currentYear();
        const Credential root
            = Credential::create({ QStringLiteral("Bench Root"), {}, {} }, Credential::Authority, validity);
        const Credential intermediate = Credential::create({ QStringLiteral("Bench Intermediate"), {}, {} },
                                                           Credential::Authority, validity, &root);
        const PackageFiles files = Fixtures::typicalPassMembers();
        // The signer's certificate takes its pass type and team identifiers from the pass itself,
        // so that the two agree whatever the fixture contains.
        const QJsonObject pass = QJsonDocument::fromJson(files.first().second).object();
        const Credential signer = Credential::create({ QStringLiteral("Pass Type ID"),
                                                       pass.value(QLatin1String("passTypeIdentifier")).toString(),
                                                       pass.value(QLatin1String("teamIdentifier")).toString() },
                                                     Credential::Signer, validity, &intermediate);
        // The manifest is made from the final members and the signature from the manifest, so a
        // member changed after this point would no longer match.
        const QByteArray manifest = Signing::manifestFor(files);
        return SignedTypicalPass {
            assemble(files, manifest,
                     Signing::signDetached(manifest, signer, { intermediate }, QDateTime::currentDateTimeUtc())),
            root.certificatePem(),
        };
    }();
    return signedPass;
}

void BM_LoadAndVerify(benchmark::State &state)
{
    // Fetched before the loop, which keeps creating certificates and signing out of the measured
    // time.
    const SignedTypicalPass &signedPass = signedTypicalPass();
    Zentrin::PassVerifier verifier;
    verifier.addTrustAnchors(signedPass.anchor);
    for (auto _ : state) {
        // A new loader each time is part of the measurement, while the verifier and its anchor are
        // reused. Loading and verifying each start from the package bytes.
        Zentrin::PassLoader loader;
        const std::unique_ptr<Zentrin::Pass> pass(loader.fromData(signedPass.package));
        const Zentrin::VerificationResult result = verifier.verify(signedPass.package);
        if (!pass || !result.isVerified())
            state.SkipWithError("the signed typical pass does not load and verify");
        benchmark::DoNotOptimize(pass.get());
    }
}
BENCHMARK(BM_LoadAndVerify);

void BM_Validate(benchmark::State &state)
{
    const SignedTypicalPass &signedPass = signedTypicalPass();
    // Set up once like the verifier above, so that both benchmarks time only the work per package.
    Zentrin::PassValidator validator;
    validator.addTrustAnchors(signedPass.anchor);
    for (auto _ : state) {
        const Zentrin::ValidationReport report = validator.validate(signedPass.package);
        // Only errors fail the benchmark; a report with lesser findings still counts as a valid
        // measurement.
        if (report.hasErrors())
            state.SkipWithError("the signed typical pass has errors");
        benchmark::DoNotOptimize(report.isEmpty());
    }
}
BENCHMARK(BM_Validate);

} // namespace
