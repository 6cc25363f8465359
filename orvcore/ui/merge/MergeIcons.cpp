/*
 * Paints icons for a version and for an arrow in the palette colours that the owner has at the
 * time of the call. Both go through one helper, which prepares a transparent picture and a painter
 * with its origin in the middle.
 */
#include "orvcore/ui/merge/MergeIcons.h"

#include <functional>

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace orvane {
namespace {

/// `draw` gets a square from -16 to 16.
QIcon Drawn(const QColor& ink, qreal lineWidth, const std::function<void(QPainter&)>& draw) {
    constexpr int Pixels = 128;
    constexpr int Units = 32;
    QPixmap picture(Pixels, Pixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // 128 pixels for 32 units make 4 pixels per unit, so a line width of 1.5 comes out 6 pixels
    // wide.
    painter.setWindow(-Units / 2, -Units / 2, Units, Units);
    painter.setPen(QPen(ink, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
    // The painter outlives the return expression, so it has to let go of the pixmap before that is
    // turned into an icon.
    painter.end();
    return picture;
}

}  // namespace

QIcon VersionIcon(const QWidget& owner) {
    return Drawn(owner.palette().color(QPalette::Text), 1.5, [&owner](QPainter& painter) {
        painter.setBrush(owner.palette().base());
        painter.drawPolygon(QPolygon{{-10, -14}, {3, -14}, {10, -7}, {10, 14}, {-10, 14}});
        painter.drawPolyline(QPolygon{{3, -14}, {3, -7}, {10, -7}});
        for (const int y : {-1, 4, 9}) painter.drawLine(-5, y, 5, y);
    });
}

QIcon ArrowIcon(const QWidget& owner, int degrees, bool twoHeads) {
    return Drawn(owner.palette().color(QPalette::Highlight), 3, [=](QPainter& painter) {
        // The y axis points down, so positive angles turn clockwise: 45 points down to the right.
        painter.rotate(degrees);
        painter.drawLine(-12, 0, 12, 0);
        painter.drawPolyline(QPolygon{{6, -6}, {12, 0}, {6, 6}});
        if (twoHeads) painter.drawPolyline(QPolygon{{-6, -6}, {-12, 0}, {-6, 6}});
    });
}

}  // namespace orvane
