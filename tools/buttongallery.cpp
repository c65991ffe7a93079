// tarv-button-gallery [FILE.png]: renders a sheet of buttons in their various looks into one PNG for a
// visual check (offscreen unless another platform is asked for). The file goes to FILE.png, else
// $TARV_GALLERY_PNG, else /tmp/tdbutton.png.

#include "widgets/tdbutton.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace {

// Places a button on a grid of 100-px columns and 34-px rows with a 10-px margin, each 90×24. For
// example, column 2, row 1 gives x = 210, y = 44. The button is returned so callers can chain
// setters.
TDButton* AddButton(QWidget* sheet, int column, int row, const QString& caption) {
    auto* button = new TDButton(sheet);
    button->setGeometry(10 + column * 100, 10 + row * 34, 90, 24);
    button->setText(caption);
    return button;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is forced only when none was asked for. It must be set before QApplication is
    // constructed, because that is when the platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget sheet;
    sheet.resize(520, 250);
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    // The sheet's grey equals the default cnBk colours, so buttons are seen against the background
    // they are styled for.
    palette.setColor(QPalette::Window, QColor(0xE9, 0xEB, 0xED));
    sheet.setPalette(palette);
    // About the size of a desktop's interface font.
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size rather than a point size keeps the text height independent of the platform's
    // DPI.
    font.setPixelSize(12);
    sheet.setFont(font);
    // The menu is never shown. It only gives the drop-down buttons a menu, so they draw their
    // mark.
    QMenu menu;
    menu.addAction(QStringLiteral("по алфавиту"));

    // Row 0: the states with the defaults (transparent normal, gradients when lit or pushed).
    AddButton(&sheet, 0, 0, QStringLiteral("Обычная"));
    // The lit and pushed states are set directly, so they can be rendered without any mouse
    // events.
    AddButton(&sheet, 1, 0, QStringLiteral("Под мышью"))->SetHighlighted(true);
    AddButton(&sheet, 2, 0, QStringLiteral("Нажата"))->SetDowned(true);
    auto* pushedLit = AddButton(&sheet, 3, 0, QStringLiteral("Нажата+"));
    pushedLit->SetDowned(true);
    pushedLit->SetHighlighted(true);
    auto* disabled = AddButton(&sheet, 4, 0, QStringLiteral("Недоступна"));
    disabled->setEnabled(false);

    // Row 1: normal fill as a gradient and solid.
    auto* gradient = AddButton(&sheet, 0, 1, QStringLiteral("Градиент"));
    // Adds the normal gradient to the default options and keeps the rest. Later buttons copy this
    // set.
    gradient->SetPaintOptions(gradient->PaintOptions() | TDButtonCustom::poNormalGradient);
    auto* solid = AddButton(&sheet, 1, 1, QStringLiteral("Сплошная"));
    // Replaces the options wholesale and leaves out the normal gradient, so the normal fill is
    // solid.
    solid->SetPaintOptions(TDButtonCustom::poHighlightGradient | TDButtonCustom::poPushedGradient);
    auto* flatLit = AddButton(&sheet, 2, 1, QStringLiteral("Без град."));
    // An empty set: no gradient in any state, shown lit.
    flatLit->SetPaintOptions(TDButtonCustom::PaintOptionSet());
    flatLit->SetHighlighted(true);
    auto* square = AddButton(&sheet, 3, 1, QStringLiteral("Углы 0"));
    square->SetCornerRoundness(0);
    // Square and round copy the gradient button's options, so the two differ only in corner
    // roundness.
    square->SetPaintOptions(gradient->PaintOptions());
    auto* round = AddButton(&sheet, 4, 1, QStringLiteral("Углы 10"));
    round->SetCornerRoundness(10);
    round->SetPaintOptions(gradient->PaintOptions());

    // Row 2: drop-down marks.
    AddButton(&sheet, 0, 2, QStringLiteral("Сорт."))->SetDropDownMenu(&menu);
    auto* right = AddButton(&sheet, 1, 2, QStringLiteral("Сорт."));
    right->SetDropDownMenu(&menu);
    right->SetDropDownPosition(TDButtonCustom::mpRight);
    auto* markLit = AddButton(&sheet, 2, 2, QStringLiteral("Сорт."));
    markLit->SetDropDownMenu(&menu);
    markLit->SetHighlighted(true);
    auto* leftAligned = AddButton(&sheet, 3, 2, QStringLiteral("Слева"));
    leftAligned->SetAlignment(Qt::AlignLeft);
    leftAligned->SetDropDownMenu(&menu);
    auto* rightAligned = AddButton(&sheet, 4, 2, QStringLiteral("Справа"));
    rightAligned->SetAlignment(Qt::AlignRight);

    // Row 3: a joined pair (outer corners rounded, shared middle side drawn once), frame subsets.
    auto* leftHalf = AddButton(&sheet, 0, 3, QStringLiteral("Левая"));
    // Overrides the grid geometry: two 60-px halves at x = 10 and x = 70 touch edge to edge (10 +
    // 60 = 70).
    leftHalf->setGeometry(10, 10 + 3 * 34, 60, 24);
    leftHalf->SetCorners(TDButtonCustom::cnLeftTop | TDButtonCustom::cnLeftBottom);
    leftHalf->SetPaintOptions(gradient->PaintOptions());
    auto* rightHalf = AddButton(&sheet, 0, 3, QStringLiteral("Правая"));
    rightHalf->setGeometry(70, 10 + 3 * 34, 60, 24);
    rightHalf->SetCorners(TDButtonCustom::cnRightTop | TDButtonCustom::cnRightBottom);
    // bbLeft is left out, so the shared middle edge comes only from the left half's frame.
    rightHalf->SetBorder(TDButtonCustom::bbVisible | TDButtonCustom::bbTop | TDButtonCustom::bbBottom |
                         TDButtonCustom::bbRight);
    rightHalf->SetPaintOptions(gradient->PaintOptions());
    rightHalf->SetHighlighted(true);
    auto* topBottom = AddButton(&sheet, 2, 3, QStringLiteral("Верх+низ"));
    topBottom->SetBorder(TDButtonCustom::bbVisible | TDButtonCustom::bbTop | TDButtonCustom::bbBottom);
    topBottom->SetCornerRoundness(8);
    auto* leftSide = AddButton(&sheet, 3, 3, QStringLiteral("Левый край"));
    leftSide->SetBorder(TDButtonCustom::bbVisible | TDButtonCustom::bbLeft | TDButtonCustom::bbTop);
    leftSide->SetCornerRoundness(8);
    leftSide->SetHighlighted(true);
    auto* noFrame = AddButton(&sheet, 4, 3, QStringLiteral("Без рамки"));
    // Lists all four sides but leaves out bbVisible, which every other border set here includes.
    noFrame->SetBorder(TDButtonCustom::bbTop | TDButtonCustom::bbBottom | TDButtonCustom::bbLeft |
                       TDButtonCustom::bbRight);
    noFrame->SetHighlighted(true);

    // Row 4: picture, number, the default 48 × 20 size.
    QPixmap picture(12, 12);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before the circle is
    // drawn.
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it finishes before the pixmap is handed to
        // SetPicture.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x3C, 0x8C, 0x3C));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 10, 10);
    }
    AddButton(&sheet, 0, 4, QStringLiteral("Фильтр"))->SetPicture(picture);
    auto* number = AddButton(&sheet, 1, 4, QStringLiteral("   Номер"));
    number->SetNumber(7);
    number->SetAlignment(Qt::AlignLeft);
    number->SetCaptionHIndent(18);
    // Created without AddButton and only moved, so the button keeps its own default size.
    auto* small = new TDButton(&sheet);
    small->move(210, 10 + 4 * 34);
    small->setText(QStringLiteral("48×20"));
    small->SetHighlighted(true);
    auto* smallMenu = new TDButton(&sheet);
    smallMenu->move(270, 10 + 4 * 34);
    smallMenu->setText(QStringLiteral("Сорт"));
    smallMenu->SetDropDownMenu(&menu);
    smallMenu->SetCaptionHIndent(6);
    smallMenu->SetAlignment(Qt::AlignLeft);
    smallMenu->SetDowned(true);

    QImage image(sheet.size(), QImage::Format_ARGB32);
    // render paints the sheet without it ever being shown, which is what lets this run offscreen.
    sheet.render(&image);
    // Four times larger, pixel for pixel, so that single pixels can be judged.
    const QImage large = image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The canvas is as wide as the large copy and tall enough for both images plus a 10-px gap:
    // 250 + 10 + 1000 = 1260. White fills what the small copy leaves.
    QImage both(large.width(), image.height() + large.height() + 10, QImage::Format_ARGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, image);
        painter.drawImage(0, image.height() + 10, large);
    }
    // Precedence: the argument, then the environment variable if it is set and non-empty, then the
    // fixed path.
    const QByteArray path = argc > 1 ? QByteArray(argv[1])
                            : qEnvironmentVariableIsEmpty("TARV_GALLERY_PNG")
                                ? QByteArray("/tmp/tdbutton.png")
                                : qgetenv("TARV_GALLERY_PNG");
    // The path is decoded from the local 8-bit encoding it arrived in. On success it is printed to
    // stdout so a script can pick it up; a failed save exits with 1.
    if (!both.save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "tarv-button-gallery: cannot write %s\n", path.constData());
        return 1;
    }
    std::printf("%s\n", path.constData());
    return 0;
}
