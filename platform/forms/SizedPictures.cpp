#include "platform/forms/SizedPictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QSet>

#include <algorithm>

namespace platform {

namespace {

class SizedPicturesEngine final : public QIconEngine {
public:
    explicit SizedPicturesEngine(QList<SizedPicture> pictures) : m_pictures(std::move(pictures)) {
        std::sort(m_pictures.begin(), m_pictures.end(),
                  [](const SizedPicture& a, const SizedPicture& b) { return a.size < b.size; });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const SizedPicture* picture = bestFor(size);
        if (!picture) return {};
        if (!m_read.contains(picture->size)) {
            m_read.insert(picture->size);
            m_icon.addFile(picture->file, QSize(picture->size, picture->size));
        }
        // Only pictures in the normal mode are given, as the whole set would be: the style makes
        // the other modes from the chosen one. A ratio of 1 asks the icon for exactly this size.
        return m_icon.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const SizedPicture* picture = bestFor(size);
        if (!picture) return {};
        QSize actual(picture->size, picture->size);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const SizedPicture& p : m_pictures)
                sizes.append(QSize(p.size, p.size));
        return sizes;
    }

    QIconEngine* clone() const override { return new SizedPicturesEngine(*this); }
    QString key() const override { return QStringLiteral("SizedPicturesEngine"); }

private:
    // The smallest picture whose area is at least the size's, else the largest.
    const SizedPicture* bestFor(const QSize& size) const {
        if (m_pictures.isEmpty()) return nullptr;
        const qint64 asked = qint64(size.width()) * size.height();
        for (const SizedPicture& p : m_pictures)
            if (qint64(p.size) * p.size >= asked) return &p;
        return &m_pictures.constLast();
    }

    QList<SizedPicture> m_pictures; // by size, smallest first
    QSet<int> m_read;               // the sizes whose file m_icon holds
    QIcon m_icon;
};

} // namespace

QIcon IconOfSizedPictures(QList<SizedPicture> pictures) {
    return QIcon(new SizedPicturesEngine(std::move(pictures)));
}

} // namespace platform
