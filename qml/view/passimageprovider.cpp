#include "passimageprovider.h"

#include "passregistry.h"
#include "pictureblur.h"

#include <zentrin/pass.h>
#include <zentrin/picturereader.h>

#include <QMetaMethod>
#include <QStringList>
#include <QThread>

namespace {

// Pass::image walks every ratio down to 1; pictures never come denser than this.
constexpr unsigned int densest = 16;

const QString blurredPart = QStringLiteral("blurred");

} // namespace

const QString PassImageProvider::providerId = QStringLiteral("zentrin-pass");

QUrl PassImageProvider::source(Zentrin::Pass *pass, const QString &baseName, unsigned int devicePixelRatio,
                               Treatment treatment)
{
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(providerId);
    url.setPath(QLatin1Char('/') + PassRegistry::tokenFor(pass) + QLatin1Char('/') + baseName + QLatin1Char('/')
                + QString::number(devicePixelRatio)
                + (treatment == Treatment::Blurred ? QLatin1Char('/') + blurredPart : QString()));
    return url;
}

QQuickImageResponse *PassImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    bool ratioOk = false;
    const unsigned int ratio = parts.value(2).toUInt(&ratioOk);
    const bool blurred = parts.size() == 4 && parts.at(3) == blurredPart;
    const bool wellFormed = ratioOk && (parts.size() == 3 || blurred);
    auto *response = new PassImageResponse(parts.value(0), parts.value(1), wellFormed ? std::min(ratio, densest) : 0,
                                           blurred ? Treatment::Blurred : Treatment::AsIs, requestedSize);
    // An unknown pass is answered on this thread; the response finds no pass there.
    if (QThread *thread = PassRegistry::threadOf(parts.value(0)))
        response->moveToThread(thread);
    return response;
}

PassImageResponse::PassImageResponse(const QString &token, const QString &baseName, unsigned int devicePixelRatio,
                                     PassImageProvider::Treatment treatment, const QSize &requestedSize)
    : m_token(token)
    , m_baseName(baseName)
    , m_devicePixelRatio(devicePixelRatio)
    , m_treatment(treatment)
    , m_requestedSize(requestedSize)
{ }

QQuickTextureFactory *PassImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void PassImageResponse::connectNotify(const QMetaMethod &signal)
{
    // Finishing before the engine listens would lose the answer, so loading starts
    // once the engine has connected, and runs through the event loop of the
    // response's thread, which is the pass's.
    if (signal == QMetaMethod::fromSignal(&QQuickImageResponse::finished) && !m_started) {
        m_started = true;
        QMetaObject::invokeMethod(this, &PassImageResponse::load, Qt::QueuedConnection);
    }
}

void PassImageResponse::load()
{
    const Zentrin::Pass *pass = PassRegistry::passOnThisThread(m_token);
    if (!pass) {
        m_error = QStringLiteral("No pass for this image");
    } else if (m_devicePixelRatio == 0) {
        m_error = QStringLiteral("Not a pass image address");
    } else {
        // Blurring makes the picture small itself, from the whole of it.
        const QSize drawnSize = m_treatment == PassImageProvider::Treatment::Blurred ? QSize() : m_requestedSize;
        m_image = Zentrin::PictureReader::read(*pass, m_baseName, m_devicePixelRatio, drawnSize);
        // A picture that comes only in denser files than the window needs is shown
        // from the least dense of them, scaled down, rather than not at all.
        for (unsigned int ratio = m_devicePixelRatio + 1; m_image.isNull() && ratio <= densest; ++ratio)
            m_image = Zentrin::PictureReader::read(*pass, m_baseName, ratio, drawnSize);
        if (m_image.isNull())
            m_error = QStringLiteral("The pass has no readable picture \"%1\"").arg(m_baseName);
        else if (m_treatment == PassImageProvider::Treatment::Blurred)
            m_image = blurredPicture(m_image);
    }
    Q_EMIT finished();
}
