#ifndef ZENTRIN_VIEW_PASSIMAGEPROVIDER_H
#define ZENTRIN_VIEW_PASSIMAGEPROVIDER_H

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QSize>
#include <QString>
#include <QUrl>

namespace Zentrin {
class Pass;
}

// Hands the pictures of passes to the engine, decoded at the size asked for (an
// image's sourceSize in pixels, which the picture still covers) and kept only by the
// image that shows them: nothing goes into the pass's own cache, so a view of many
// passes holds the pictures of the cards it shows and no others. The engine asks from
// its loading thread, but a pass is read from one thread at a time, so every request
// is answered on the pass's own thread.
class PassImageProvider : public QQuickAsyncImageProvider
{
public:
    static const QString providerId;

    // How a picture is handed out: as the pass has it, or small and blurred (pictureblur.h).
    enum class Treatment { AsIs, Blurred };

    // The URL of a pass's picture at a whole device pixel ratio. Call on the pass's thread.
    static QUrl source(Zentrin::Pass *pass, const QString &baseName, unsigned int devicePixelRatio,
                       Treatment treatment = Treatment::AsIs);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

// One request; it moves to the pass's thread and loads there.
class PassImageResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    PassImageResponse(const QString &token, const QString &baseName, unsigned int devicePixelRatio,
                      PassImageProvider::Treatment treatment, const QSize &requestedSize);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void load();

    const QString m_token;
    const QString m_baseName;
    const unsigned int m_devicePixelRatio;
    const PassImageProvider::Treatment m_treatment;
    const QSize m_requestedSize;
    bool m_started = false;
    QImage m_image;
    QString m_error;
};

#endif
