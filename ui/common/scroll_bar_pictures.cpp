#include "ui/common/scroll_bar_pictures.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>
#include <vector>

namespace nuvaro {
namespace {

// A scroll bar's looks in use at once: two bars, each in a few states; scrolling makes a new
// look at every step, which pushes out the oldest.
constexpr std::size_t kPicturesKept = 8;

// Everything the style's drawing of a scroll bar reads: its option, the base colour of the
// list around it (the style may draw a dark list's scroll bars darker), and the painter's
// hints.
struct Look {
    Qt::Orientation orientation = Qt::Vertical;
    int minimum = 0;
    int maximum = 0;
    int sliderPosition = 0;
    int sliderValue = 0;
    int singleStep = 0;
    int pageStep = 0;
    bool upsideDown = false;
    QStyle::SubControls subControls;
    QStyle::SubControls activeSubControls;
    QStyle::State state;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QSize size;
    qint64 palette = 0;
    QRgb areaBase = 0;
    QPainter::RenderHints hints;

    bool operator==(const Look&) const = default;
};

// Whether a picture of a scroll bar copied with the painter comes out as the style's own
// drawing would: on a raster image of 32 bits, shifted only, at full opacity.
bool CopiesPictures(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return false;
    }
    const QImage::Format format = static_cast<const QImage*>(engine->paintDevice())->format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) &&
           painter.deviceTransform().type() <= QTransform::TxTranslate &&
           painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// The colour the style takes for the list behind a scroll bar: its base.
QRgb AreaBase(const QWidget* bar) {
    const QWidget* container = bar ? bar->parentWidget() : nullptr;
    const auto* area =
        container ? qobject_cast<const QAbstractScrollArea*>(container->parentWidget()) : nullptr;
    return area ? area->palette().color(QPalette::Base).rgba() : 0;
}

class ScrollBarPictureStyle final : public QProxyStyle {
  public:
    // The application's own style draws, as it does for the window's other controls.
    ScrollBarPictureStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !CopiesPictures(*painter) || bar->rect.isEmpty() ||
            styleHint(SH_ScrollBar_Transient, option, widget) != 0) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const Look look{.orientation = bar->orientation,
                        .minimum = bar->minimum,
                        .maximum = bar->maximum,
                        .sliderPosition = bar->sliderPosition,
                        .sliderValue = bar->sliderValue,
                        .singleStep = bar->singleStep,
                        .pageStep = bar->pageStep,
                        .upsideDown = bar->upsideDown,
                        .subControls = bar->subControls,
                        .activeSubControls = bar->activeSubControls,
                        .state = bar->state,
                        .direction = bar->direction,
                        .size = bar->rect.size(),
                        .palette = bar->palette.cacheKey(),
                        .areaBase = AreaBase(widget),
                        .hints = painter->renderHints()};
        const QImage& picture = Picture(look, *bar, *painter, widget);
        if (picture.isNull()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->drawImage(bar->rect.topLeft(), picture);
    }

  private:
    // The picture of a look, drawn the first time; a null one where the style leaves a pixel
    // of it not wholly covered, which only the style can draw over what lies behind.
    const QImage& Picture(const Look& look, const QStyleOptionSlider& bar, const QPainter& screen,
                          const QWidget* widget) const {
        const auto kept = std::find_if(m_pictures.begin(), m_pictures.end(),
                                       [&](const auto& each) { return each.first == look; });
        if (kept != m_pictures.end()) {
            std::rotate(m_pictures.begin(), kept, kept + 1);  // the latest first
            return m_pictures.front().second;
        }
        QImage picture(look.size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHints(look.hints);
            painter.setPen(screen.pen());
            painter.setBrush(screen.brush());
            painter.setFont(screen.font());
            // The style draws at the bar's own place, as on the screen.
            painter.translate(-bar.rect.topLeft());
            painter.setBrushOrigin(screen.brushOrigin());
            QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &painter, widget);
        }
        // Opaque, the picture is copied line by line, not blended, onto either format; a
        // blended one would be handed to the thread pool again.
        picture = Opaque(picture) ? picture.convertToFormat(QImage::Format_RGB32) : QImage();
        if (m_pictures.size() == kPicturesKept) m_pictures.pop_back();
        m_pictures.emplace(m_pictures.begin(), look, std::move(picture));
        return m_pictures.front().second;
    }

    static bool Opaque(const QImage& picture) {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            if (!std::all_of(line, line + picture.width(),
                             [](QRgb pixel) { return qAlpha(pixel) == 255; })) {
                return false;
            }
        }
        return true;
    }

    mutable std::vector<std::pair<Look, QImage>> m_pictures;
};

}  // namespace

void DrawScrollBarsFromPictures(QAbstractScrollArea* area) {
    // Other styles fade a scroll bar in and out of its hover (the Windows style does) from the
    // same option, which one picture a look would stop at its first step.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        return;
    }
    // One style for the program's life, made once the application has its own.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarPictureStyle;
        style->setParent(QCoreApplication::instance());
    }
    area->horizontalScrollBar()->setStyle(style);
    area->verticalScrollBar()->setStyle(style);
}

}  // namespace nuvaro
