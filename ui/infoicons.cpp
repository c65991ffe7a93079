/*
 * Paints the review window's small pictures with QPainter at the application's pixel ratio, and
 * caches them by picture and ratio. Info paints one badge or state bar through Make and Badge.
 * RowIcon joins a state bar and a rating badge into one cached pixmap. RuleCount and ShowPrevious
 * build QIcons that hold one pixmap per ratio through Icon. LevelIndex turns a replace level into
 * an Info index, and LevelMeaning and Legend give its words.
 */
#include "ui/infoicons.h"

#include "core/types.h"

#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace InfoIcons {

namespace {

constexpr int kSize = kInfoSize;

// The pixel ratio pictures are drawn for: the highest of the screens.
qreal Ratio() {
    // Without an application object the ratio is 1, and any value under 1 is raised to 1. So Blank
    // never makes a picture smaller than its logical size.
    return qMax<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
}

// An empty picture of w × h logical pixels for the pixel ratio; painting on it uses logical pixels.
QPixmap Blank(int w = kSize, int h = kSize, qreal ratio = Ratio()) {
    // The device size is rounded up so that nothing is cut off. For example, 6 logical pixels at
    // ratio 1.25 give qCeil(7.5) = 8, and 16 at 1.5 give 24.
    QPixmap pm(qCeil(w * ratio), qCeil(h * ratio));
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    return pm;
}

// A cache key of a picture and the ratio it was drawn for.
qint64 Key(int index, qreal ratio) {
    // The ratio is kept to two decimals. Index 5 at ratio 1.5 gives 5·1000 + 150 = 5150, and
    // ratios that round to the same hundredths share an entry.
    return qint64(index) * 1000 + qRound(ratio * 100);
}

// A switch picture at the usual ratios, so that each screen takes the sharpest.
QIcon Icon(const std::function<QPixmap(qreal)>& draw) {
    QIcon icon;
    // The screen's own ratio is added when it is not one of the three, so at 1.25 the icon holds
    // four pixmaps. Each draw receives its ratio and must pass it on to Blank itself.
    QList<qreal> ratios = {1.0, 1.5, 2.0};
    if (!ratios.contains(Ratio()))
        ratios << Ratio();
    for (qreal ratio : ratios)
        icon.addPixmap(draw(ratio));
    return icon;
}

// A round badge with a mark inside.
QPixmap Badge(const QColor& fill, const std::function<void(QPainter&)>& mark) {
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 13-pixel circle set in by 1.5 puts its 1-pixel outline on half pixels inside the
    // 16-pixel picture. The outline is the fill made darker by a factor of 1.3.
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // The mark pen is set after the fill, so the mark draws 1.8-pixel white strokes with no brush.
    // The text marks replace this pen with their own font and pen.
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    mark(p);
    return pm;
}

void Tick(QPainter& p, qreal dx = 0) {
    QPainterPath path;
    path.moveTo(4.5 + dx, 8.2);
    path.lineTo(7 + dx, 10.8);
    path.lineTo(11.5 + dx, 5.2);
    p.drawPath(path);
}

void Cross(QPainter& p) {
    p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
    p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
}

QPixmap Make(int index) {
    switch (index) {
    case 0:
        return Badge(QColor(0x2E, 0x9E, 0x44), [](QPainter& p) { Tick(p); });
    case 1:
        return Badge(QColor(0x8C, 0xC8, 0x5A), [](QPainter& p) { Tick(p); });
    case 2:
        return Badge(QColor(0xF0, 0x9A, 0x8A), [](QPainter& p) { Cross(p); });
    case 3:
        return Badge(QColor(0xD2, 0x3C, 0x32), [](QPainter& p) { Cross(p); });
    case 4:
        return Badge(QColor(0xB4, 0xB4, 0xB4), [](QPainter& p) {
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("?"));
        });
    case 5:
    case 6: {
        // A slim bar: grey for an unambiguous word, blue for an ambiguous one.
        QPixmap pm = Blank(6, kSize);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(index == 5 ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x5A, 0x82, 0xB4));
        p.drawRoundedRect(QRectF(1.5, 3, 3, 10), 1.5, 1.5);
        return pm;
    }
    case 11:
        return Badge(QColor(0x5A, 0x82, 0xB4), [](QPainter& p) {
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            // The box starts at −0.5, so the letter sits half a pixel higher than the "?" of badge
            // 4.
            p.drawText(QRectF(0, -0.5, kSize, kSize), Qt::AlignCenter, QStringLiteral("ё"));
        });
    // Indexes 7–10 and any index not listed give a transparent 16×16 picture.
    default:
        return Blank();
    }
}

} // namespace

QPixmap Info(int index) {
    // Each index is painted once per ratio; later calls with the same key return the stored
    // pixmap.
    static QHash<qint64, QPixmap> cache;
    const qint64 key = Key(index, Ratio());
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Make(index));
    return it.value();
}

// Levels 2, 1, −1 and −2 map to badges 0–3 and level 0 to badge 4. Any other level gives −1, which
// RowIcon treats as having no rating badge.
int LevelIndex(int level) {
    switch (level) {
    case 2:
        return 0;
    case 1:
        return 1;
    case -1:
        return 2;
    case -2:
        return 3;
    case 0:
        return 4;
    default:
        return -1;
    }
}

QString LevelMeaning(int level) {
    switch (level) {
    case 2:
        return QStringLiteral("«ё» почти наверняка");
    case 1:
        return QStringLiteral("скорее «ё»");
    case 0:
        return QStringLiteral("неизвестно: решает человек");
    case -1:
        return QStringLiteral("скорее «е»");
    case -2:
        return QStringLiteral("«е» почти наверняка");
    case kLevelUnambiguous:
        return QStringLiteral("всегда «ё»");
    default:
        return QStringLiteral("без оценки");
    }
}

QString Legend() {
    QStringList lines;
    // The legend has six lines: from surest «ё» through unknown to surest «е», then the
    // unambiguous meaning.
    for (int level : {2, 1, 0, -1, -2, kLevelUnambiguous})
        lines << LevelMeaning(level);
    return lines.join(QLatin1Char('\n'));
}

QPixmap RowIcon(int level, bool unique) {
    static QHash<qint64, QPixmap> cache;
    // Unique rows are keyed at 100000 + level so they never share an entry with ambiguous rows of
    // the same level. For example, a unique level 2 at ratio 1 gives 100002·1000 + 100.
    const qint64 key = Key(unique ? 100000 + level : level, Ratio());
    auto it = cache.find(key);
    if (it != cache.end())
        return it.value();
    // A unique row gets the "ё" badge only at kLevelUnambiguous; at any other level it shows just
    // the grey bar. An ambiguous row gets the blue bar and LevelIndex's badge, which can also be
    // −1.
    const int rating = unique ? (level == kLevelUnambiguous ? 11 : -1) : LevelIndex(level);
    const QPixmap state = Info(unique ? 5 : 6);
    const int stateWidth = qRound(state.deviceIndependentSize().width());
    // The width is the bar (6) plus a 2-pixel gap plus a 16-pixel badge, so 24 × 16 logical
    // pixels. It uses the same Ratio as the Info pictures drawn into it.
    QPixmap pm = Blank(stateWidth + 2 + kSize, kSize);
    QPainter p(&pm);
    p.drawPixmap(0, 0, state);
    if (rating >= 0)
        p.drawPixmap(stateWidth + 2, 0, Info(rating));
    // Painting is ended before the pixmap is copied into the cache.
    p.end();
    return cache.insert(key, pm).value();
}

QIcon RuleCount(bool allRules) {
    return Icon([allRules](qreal ratio) {
        QPixmap pm = Blank(20, 20, ratio);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0x5A, 0x82, 0xB4);
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xE8, 0xF0, 0xFA));
        // Each further card is shifted 2 right and 3 down. The third card, at (7.5, 10.5) and 11×6
        // in size, ends at 18.5, 16.5, inside the 20×20 picture.
        const int n = allRules ? 3 : 1;
        for (int i = 0; i < n; ++i)
            p.drawRoundedRect(QRectF(3.5 + i * 2, 4.5 + i * 3, 11, 6), 1.5, 1.5);
        p.end();
        return pm;
    });
}

QIcon ShowPrevious(bool on) {
    return Icon([on](qreal ratio) {
        QPixmap pm = Blank(14, 14, ratio);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the ink changes between on and off: blue when on, grey when off. The arrow shape is
        // the same in both.
        const QColor ink = on ? QColor(0x2E, 0x6E, 0xC8) : QColor(0xA0, 0xA0, 0xA0);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // An arrow pointing up at a line: "show the line before".
        p.drawLine(QPointF(2, 2.5), QPointF(12, 2.5));
        p.drawLine(QPointF(7, 12), QPointF(7, 5.5));
        p.drawLine(QPointF(4, 8.5), QPointF(7, 5.5));
        p.drawLine(QPointF(10, 8.5), QPointF(7, 5.5));
        p.end();
        return pm;
    });
}

} // namespace InfoIcons
