/*
 * Builds the About dialog as a fixed-size column of centred labels, a read-only licence box and an
 * OK button. The two constructors differ only in where the manual path comes from. The manual
 * label works as a link: the dialog filters its events, recolouring it on enter and leave and
 * opening the file with the desktop's handler on a left-button release inside it. With an empty
 * path the label is disabled and no filter is installed. The licence text comes from two resource
 * files that are joined and reflowed into paragraphs.
 */
#include "ui/aboutform.h"

#include "ui/manual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* parent)
    : TAboutForm(ManualFileName(QCoreApplication::applicationDirPath()), parent) {}

TAboutForm::TAboutForm(const QString& manualFileName, QWidget* parent)
    : QDialog(parent), fManualFileName(manualFileName) {
    setWindowTitle(QStringLiteral("О программе"));
    // A tool window with customised hints: only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(4);
    // Each label is centred, named for lookup by objectName and appended to the layout, so the
    // order of calls is the order on screen.
    auto label = [this, layout](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignHCenter);
        layout->addWidget(l);
        return l;
    };

    lbl_AppName = label(QStringLiteral("tarv"), "lbl_AppName");
    QFont nameFont = lbl_AppName->font();
    nameFont.setBold(true);
    // A font set in pixels reports pointSizeF() as -1. The pixel size is then scaled by 8/5 in
    // integers, the same 1.6 factor; for example, 15 px becomes 24 px.
    if (nameFont.pointSizeF() > 0)
        nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
    else
        nameFont.setPixelSize(nameFont.pixelSize() * 8 / 5);
    lbl_AppName->setFont(nameFont);
    label(QStringLiteral("ё-фикация документов"), "lbl_AppDescription");
    layout->addSpacing(8);
    lbl_AppVersion = label(QStringLiteral("версия ") + VersionText(), "lbl_AppVersion");
    lbl_AppDate = label(QStringLiteral("2026"), "lbl_AppDate");
    layout->addSpacing(8);

    // The manual beside the program stands where a contact line would: bold, navy under the mouse.
    lbl_Manual = label(QStringLiteral("руководство пользователя"), "lbl_Manual");
    QFont linkFont = lbl_Manual->font();
    linkFont.setBold(true);
    lbl_Manual->setFont(linkFont);
    if (fManualFileName.isEmpty()) {
        lbl_Manual->setEnabled(false);
        lbl_Manual->setToolTip(QStringLiteral("руководство не найдено рядом с программой"));
    } else {
        lbl_Manual->setCursor(Qt::PointingHandCursor);
        lbl_Manual->setToolTip(QDir::toNativeSeparators(fManualFileName));
        // The link starts dark blue. After that the filter switches it between dark blue on enter
        // and black on leave.
        SetLinkColor(QColor(Qt::darkBlue));
        // The filter is installed only when a file is known, so the disabled label never opens
        // anything.
        lbl_Manual->installEventFilter(this);
    }
    layout->addSpacing(10);

    // Whose word lists the default dictionaries are built from, and on what terms.
    lbl_Dictionaries =
        new QLabel(QStringLiteral("Словари построены по спискам слов пакета eyo-kernel "
                                  "(© Denis Seleznev), согласование слов — по морфологическому "
                                  "словарю OpenCorpora (CC BY-SA 3.0) из пакета az; они "
                                  "распространяются на условиях своих лицензий:"),
                   this);
    lbl_Dictionaries->setObjectName(QStringLiteral("lbl_Dictionaries"));
    lbl_Dictionaries->setWordWrap(true);
    layout->addWidget(lbl_Dictionaries);
    // The licence's lines are cut for a wide text file: each paragraph flows in the box instead.
    QStringList paragraphs = DictionaryLicence().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (QString& paragraph : paragraphs)
        paragraph = paragraph.simplified();
    mem_Licence = new QPlainTextEdit(paragraphs.join(QStringLiteral("\n\n")), this);
    mem_Licence->setObjectName(QStringLiteral("mem_Licence"));
    mem_Licence->setReadOnly(true);
    mem_Licence->setFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    mem_Licence->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Fixes the box at eight lines of its small font plus 8 px; longer text scrolls.
    mem_Licence->setFixedHeight(mem_Licence->fontMetrics().lineSpacing() * 8 + 8);
    layout->addWidget(mem_Licence);
    layout->addSpacing(10);

    btn_Ok = new QPushButton(QStringLiteral("OK"), this);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(true);
    connect(btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(btn_Ok, 0, Qt::AlignHCenter);
    // The strut sets a minimum width of 56 average characters, which gives the word-wrapped label
    // a width to wrap against. SetFixedSize then locks the dialog at the layout's size hint, so it
    // cannot be resized.
    layout->addStrut(lbl_Dictionaries->fontMetrics().averageCharWidth() * 56);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TAboutForm::VersionText() {
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version falls back to the TARV_VERSION value given at build time.
    return version.isEmpty() ? QStringLiteral(TARV_VERSION) : version;
}

QString TAboutForm::DictionaryLicence() {
    QStringList texts;
    // A resource that cannot be opened is skipped; if neither opens, the result is an empty
    // string.
    for (const char* name : {":/tarv/LICENSE.eyo-kernel.txt", ":/tarv/LICENSE.opencorpora.txt"}) {
        QFile file(QString::fromUtf8(name));
        if (file.open(QIODevice::ReadOnly))
            texts.append(QString::fromUtf8(file.readAll()).trimmed());
    }
    return texts.join(QStringLiteral("\n\n"));
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbl_Manual) {
        switch (event->type()) {
        case QEvent::Enter:
            SetLinkColor(QColor(Qt::darkBlue));
            break;
        case QEvent::Leave:
            SetLinkColor(QColor(Qt::black));
            break;
        case QEvent::MouseButtonRelease:
            // The release counts only inside the label, so pressing and dragging off cancels the
            // click. Returning true consumes the release.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                lbl_Manual->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(fManualFileName));
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Other events, and any other watched object, go to the base class.
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::SetLinkColor(const QColor& color) {
    // palette() returns a copy, so the colour is changed on that copy and set back.
    QPalette palette = lbl_Manual->palette();
    palette.setColor(QPalette::WindowText, color);
    lbl_Manual->setPalette(palette);
}
