/*
 * Builds the options dialog: two check boxes, the list of user dictionaries with add and remove
 * buttons, and, for the Word source only, the Word search type. The dialog keeps its own copy of
 * the dictionaries in fUserDictionaries, one row per entry in the same order. Filling the list,
 * adding and removing change the copy and the rows together, and ticking a row sets that entry's
 * Use flag. Values go in through the setters and come back through the getters; the two buttons
 * only accept or reject. Names are elided in the middle to the name column's width and elided
 * again whenever that column is resized.
 */
#include "ui/optionsform.h"

#include "core/appfolders.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The grey of the rows of missing files and of the note under the list.
const QColor kMissingFileColor(128, 128, 128);
// The fixed first column that holds the 16-pixel kind icon.
constexpr int kKindColumnWidth = 24;
// The least the check box and the margins take of the name column.
constexpr int kNameColumnReserve = 20;

} // namespace

TOptionsForm::TOptionsForm(TDOleServer oleServer, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Настройки"));
    // A tool window whose title bar has only the title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    chk_ShowEntriesCount = new QCheckBox(QStringLiteral("показывать число словоформ"), this);
    chk_ShowEntriesCount->setObjectName(QStringLiteral("chk_ShowEntriesCount"));
    // setChecked does not emit clicked, so SetShowEntriesCount sets this field itself; clicks keep
    // it in step afterwards.
    connect(chk_ShowEntriesCount, &QCheckBox::clicked, this,
            [this](bool checked) { fShowEntriesCount = checked; });
    chk_DoSearchAfterOpen = new QCheckBox(QStringLiteral("начать поиск после открытия файла"), this);
    chk_DoSearchAfterOpen->setObjectName(QStringLiteral("chk_DoSearchAfterOpen"));
    layout->addWidget(chk_ShowEntriesCount);
    layout->addWidget(chk_DoSearchAfterOpen);
    layout->addSpacing(6);

    auto* lbl_UserDictionaries = new QLabel(QStringLiteral("пользовательские словари"), this);
    lbl_UserDictionaries->setObjectName(QStringLiteral("lbl_UserDictionaries"));
    layout->addWidget(lbl_UserDictionaries);

    vst_UserDictionaries = new QTreeWidget(this);
    vst_UserDictionaries->setObjectName(QStringLiteral("vst_UserDictionaries"));
    vst_UserDictionaries->setColumnCount(2);
    vst_UserDictionaries->setHeaderLabels({QString(), QStringLiteral("файл")});
    vst_UserDictionaries->setHeaderHidden(true);
    vst_UserDictionaries->setRootIsDecorated(false);
    vst_UserDictionaries->setUniformRowHeights(true);
    // Several rows can be selected, but each DeleteDictionary call removes only the first selected
    // one.
    vst_UserDictionaries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vst_UserDictionaries->setSelectionBehavior(QAbstractItemView::SelectRows);
    vst_UserDictionaries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vst_UserDictionaries->setIconSize(QSize(16, 16));
    // The names come elided already; this only keeps the middle if a style needs more room than
    // NameWidth() leaves.
    vst_UserDictionaries->setTextElideMode(Qt::ElideMiddle);
    QHeaderView* header = vst_UserDictionaries->header();
    header->setMinimumSectionSize(16);
    header->setStretchLastSection(true);
    // Column 0 stays at kKindColumnWidth and the last column stretches, so widening the dialog
    // resizes column 1 and its names are elided again.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, kKindColumnWidth);
    connect(header, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int newSize) {
        // The header tells the new size before it keeps it.
        if (logicalIndex == 1)
            UpdateShownNames(newSize);
    });
    connect(vst_UserDictionaries, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int row = vst_UserDictionaries->indexOfTopLevelItem(item);
        // fFilling is set while the dialog writes rows itself, so a check state or text set there
        // is not taken as a user's tick; the row bounds skip an item whose row has no entry in the
        // copy.
        if (fFilling || column != 1 || row < 0 || row >= fUserDictionaries.size())
            return;
        // A tick changes only Use; the other fields stay as they were loaded or added.
        fUserDictionaries[row].Use = item->checkState(1) == Qt::Checked;
    });
    // The filter sees key presses before the list does; eventFilter turns Delete and Insert into
    // remove and add.
    vst_UserDictionaries->installEventFilter(this);
    lbl_UserDictionaries->setBuddy(vst_UserDictionaries);
    layout->addWidget(vst_UserDictionaries, 1);

    lbl_DictionariesNote = new QLabel(
        QStringLiteral("словари без отметки не загружаются; изменения списка действуют после перезапуска"),
        this);
    lbl_DictionariesNote->setObjectName(QStringLiteral("lbl_DictionariesNote"));
    lbl_DictionariesNote->setWordWrap(true);
    QFont noteFont = lbl_DictionariesNote->font();
    // A font set in pixels reports a point size of -1, so the note shrinks by one in whichever
    // unit the font uses.
    if (noteFont.pointSizeF() > 0)
        noteFont.setPointSizeF(noteFont.pointSizeF() - 1);
    else
        noteFont.setPixelSize(noteFont.pixelSize() - 1);
    lbl_DictionariesNote->setFont(noteFont);
    QPalette notePalette = lbl_DictionariesNote->palette();
    notePalette.setColor(QPalette::WindowText, kMissingFileColor);
    lbl_DictionariesNote->setPalette(notePalette);

    auto listButton = [this](const QString& caption, const char* name, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // Not auto-default, so a focused + or - does not take Enter from "да".
        b->setAutoDefault(false);
        b->setFixedSize(28, 24);
        return b;
    };
    btn_AddDictionary =
        listButton(QStringLiteral("+"), "btn_AddDictionary", QStringLiteral("добавить словарь"));
    btn_DeleteDictionary = listButton(QStringLiteral("-"), "btn_DeleteDictionary",
                                      QStringLiteral("убрать выбранный словарь из списка"));
    connect(btn_AddDictionary, &QPushButton::clicked, this, &TOptionsForm::AddDictionary);
    connect(btn_DeleteDictionary, &QPushButton::clicked, this, &TOptionsForm::DeleteDictionary);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lbl_DictionariesNote, 1, Qt::AlignTop);
    listRow->addWidget(btn_AddDictionary, 0, Qt::AlignTop);
    listRow->addWidget(btn_DeleteDictionary, 0, Qt::AlignTop);
    layout->addLayout(listRow);

    grp_WordSearchOptions = new QGroupBox(QStringLiteral(" способ поиска "), this);
    grp_WordSearchOptions->setObjectName(QStringLiteral("grp_WordSearchOptions"));
    auto* searchRow = new QHBoxLayout(grp_WordSearchOptions);
    Type1_RadioButton = new QRadioButton(QStringLiteral("тип 1"), grp_WordSearchOptions);
    Type1_RadioButton->setObjectName(QStringLiteral("Type1_RadioButton"));
    Type2_RadioButton = new QRadioButton(QStringLiteral("тип 2"), grp_WordSearchOptions);
    Type2_RadioButton->setObjectName(QStringLiteral("Type2_RadioButton"));
    Type1_RadioButton->setChecked(true);
    searchRow->addWidget(Type1_RadioButton);
    searchRow->addWidget(Type2_RadioButton);
    searchRow->addStretch(1);
    // Hidden for any other source; SearchType still reads the buttons, 1 unless SetSearchType
    // chose 2.
    grp_WordSearchOptions->setVisible(oleServer == osWord);
    layout->addWidget(grp_WordSearchOptions);

    btn_Cancel = new QPushButton(QStringLiteral("отмена"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Cancel->setAutoDefault(false);
    btn_Ok = new QPushButton(QStringLiteral("да"), this);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(true);
    btn_Ok->setAutoDefault(true);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_Cancel);
    buttons->addWidget(btn_Ok);
    layout->addLayout(buttons);

    // AddDictionary calls this and does nothing when it is unset or returns an empty name; a
    // caller can replace it with a function that gives a name without a dialog.
    ChooseFile = [this] {
        const QStringList filters = {QStringLiteral("файлы словарей (*.txt)"),
                                     QStringLiteral("все файлы (*)")};
        QString selected = filters.first();
        // User dictionaries are kept with the settings, in the user's configuration folder.
        const QString folder = QDir(TDAppFolders::ConfigFolder()).filePath(QStringLiteral("Словари"));
        // mkpath makes the folder if it is missing, so the dialog can open in it; an existing
        // folder is left as it is.
        QDir().mkpath(folder);
        return QFileDialog::getOpenFileName(this, QStringLiteral("Добавить словарь"), folder,
                                            filters.join(QStringLiteral(";;")), &selected,
                                            QFileDialog::DontUseNativeDialog);
    };
    resize(420, 360);
}

// Replaces the copy and rebuilds every row from it, so row i shows entry i.
void TOptionsForm::SetUserDictionaries(const TDUserDictionaries& value) {
    fUserDictionaries = value;
    vst_UserDictionaries->clear();
    for (const TDUserDictionary& d : std::as_const(fUserDictionaries))
        AppendRow(d);
}

void TOptionsForm::SetShowEntriesCount(bool value) {
    fShowEntriesCount = value;
    chk_ShowEntriesCount->setChecked(value);
}

bool TOptionsForm::DoSearchAfterOpen() const {
    return chk_DoSearchAfterOpen->isChecked();
}

void TOptionsForm::SetDoSearchAfterOpen(bool value) {
    chk_DoSearchAfterOpen->setChecked(value);
}

// Anything but type 1 checked reads as 2.
int TOptionsForm::SearchType() const {
    return Type1_RadioButton->isChecked() ? 1 : 2;
}

// Any value other than 1 selects type 2; both buttons share the group as parent, so checking one
// unchecks the other.
void TOptionsForm::SetSearchType(int value) {
    (value == 1 ? Type1_RadioButton : Type2_RadioButton)->setChecked(true);
}

// A chosen file is added only if DictionaryKindOfFile gives a kind other than 0; kind 0 brings a
// warning and adds nothing. A new entry starts unticked and marked present, and becomes the
// current, visible row.
void TOptionsForm::AddDictionary() {
    const QString name = ChooseFile ? ChooseFile() : QString();
    if (name.isEmpty())
        return;
    const quint8 kind = DictionaryKindOfFile(name);
    if (kind == 0) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Не удаётся прочитать файл словаря\n%1\n\nСловарь не добавлен.")
                                 .arg(QDir::toNativeSeparators(name)));
        return;
    }
    TDUserDictionary d;
    d.FullName = name;
    d.DictionaryKind = kind;
    d.Use = false;
    d.FileIsMissing = false;
    fUserDictionaries.append(d);
    // Appended to the copy and to the list in the same step, so indices stay paired.
    AppendRow(d);
    QTreeWidgetItem* added =
        vst_UserDictionaries->topLevelItem(vst_UserDictionaries->topLevelItemCount() - 1);
    vst_UserDictionaries->setCurrentItem(added);
    vst_UserDictionaries->scrollToItem(added);
}

void TOptionsForm::DeleteDictionary() {
    // Finds the first selected row, removes that index from the copy and from the list, and stops;
    // with nothing selected nothing changes.
    for (int row = 0; row < vst_UserDictionaries->topLevelItemCount(); ++row) {
        if (!vst_UserDictionaries->topLevelItem(row)->isSelected())
            continue;
        fUserDictionaries.removeAt(row);
        // takeTopLevelItem hands the item back to the caller, so it is deleted here.
        delete vst_UserDictionaries->takeTopLevelItem(row);
        return;
    }
}

// Draws a 16 by 16 rounded square with a white letter: 1 on green for unambiguous, 2 on blue for
// ambiguous, R on orange for context rules, and ? on grey for any other kind, each with a border
// darker than its fill.
QIcon TOptionsForm::KindIcon(quint8 kind) {
    QColor fill(0x80, 0x80, 0x80);
    QString letter = QStringLiteral("?");
    switch (kind) {
    case TDUserDictionary::kindUnambiguous:
        fill = QColor(0x2E, 0x7D, 0x32);
        letter = QStringLiteral("1");
        break;
    case TDUserDictionary::kindAmbiguous:
        fill = QColor(0x15, 0x65, 0xC0);
        letter = QStringLiteral("2");
        break;
    case TDUserDictionary::kindContextRules:
        fill = QColor(0xB2, 0x4A, 0x00);
        letter = QStringLiteral("R");
        break;
    default:
        break;
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(130));
    p.setBrush(fill);
    // The half-pixel offsets put the antialiased one-pixel border on pixel centres, so it stays
    // sharp inside the 16-pixel square.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    p.end();
    return QIcon(pixmap);
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vst_UserDictionaries && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // KeypadModifier is accepted too, so Delete and Insert on the number pad work as well.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Delete) {
                DeleteDictionary();
                // Returning true consumes the key, so the list does not handle it as well.
                return true;
            }
            if (key->key() == Qt::Key_Insert) {
                AddDictionary();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOptionsForm::AppendRow(const TDUserDictionary& dictionary) {
    // Keeps the itemChanged handler from reacting to the check state and text set while the row is
    // built.
    fFilling = true;
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    const QIcon icon = KindIcon(dictionary.DictionaryKind);
    // A missing file's row is grey, its picture too.
    item->setIcon(0, dictionary.FileIsMissing ? QIcon(icon.pixmap(16, 16, QIcon::Disabled)) : icon);
    item->setCheckState(1, dictionary.Use ? Qt::Checked : Qt::Unchecked);
    QString tip = QDir::toNativeSeparators(dictionary.FullName);
    // Only a line feed: a carriage return after it shows as a blank in front of the second line.
    if (dictionary.FileIsMissing)
        tip += QLatin1Char('\n') + MissingFileNote();
    // Both columns carry the tooltip and, for a missing file, the grey, so hovering the icon tells
    // the same as hovering the name.
    for (int column = 0; column < 2; ++column) {
        item->setToolTip(column, tip);
        if (dictionary.FileIsMissing)
            item->setForeground(column, kMissingFileColor);
    }
    // Elided to the width the name column has now, less the check box; the full path stays in the
    // tooltip.
    item->setText(1, vst_UserDictionaries->fontMetrics().elidedText(
                         QDir::toNativeSeparators(dictionary.FullName), Qt::ElideMiddle,
                         NameWidth(vst_UserDictionaries->columnWidth(1))));
    vst_UserDictionaries->addTopLevelItem(item);
    fFilling = false;
}

void TOptionsForm::UpdateShownNames(int columnWidth) {
    fFilling = true;
    const QFontMetrics metrics = vst_UserDictionaries->fontMetrics();
    const int width = NameWidth(columnWidth);
    // The smaller of the two counts bounds the loop, so neither the rows nor the copy is read past
    // its end.
    const int count = qMin(vst_UserDictionaries->topLevelItemCount(), int(fUserDictionaries.size()));
    for (int row = 0; row < count; ++row) {
        const QString name = QDir::toNativeSeparators(fUserDictionaries[row].FullName);
        vst_UserDictionaries->topLevelItem(row)->setText(1, metrics.elidedText(name, Qt::ElideMiddle, width));
    }
    fFilling = false;
}

// Asks the style where item text starts in a 1000 by 20 cell with a check indicator, then adds the
// focus frame margin plus one on each side. With text at 22 and a metric of 2, taken is 22 + 2 × 3
// = 28, and a 200-pixel column leaves 172. Taken is never less than kNameColumnReserve, and the
// result never goes below 0.
int TOptionsForm::NameWidth(int columnWidth) const {
    // The style places the text after the check box; the text keeps a margin on either side. The
    // reserve is the least taken.
    QStyleOptionViewItem option;
    option.initFrom(vst_UserDictionaries);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.rect = QRect(0, 0, 1000, 20);
    QStyle* style = vst_UserDictionaries->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, vst_UserDictionaries);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vst_UserDictionaries) + 1;
    // An invalid rectangle counts as nothing taken, so the reserve of 20 sets the floor.
    const int taken = text.isValid() ? text.left() - option.rect.left() + 2 * margin : 0;
    return qMax(0, columnWidth - qMax(kNameColumnReserve, taken));
}
