/*
 * Builds the start-up dialog that chooses the document source: four radio buttons, each with a
 * smaller placeholder-coloured hint below it, and a default Continue button. Toggling a button on
 * stores its tag in fOleServer. Continue also takes a button still held down, marks the run to go
 * on and accepts. The constructor disables the unavailable hosts and preselects DefaultSelection's
 * choice through SetOleServer.
 */
#include "ui/welcomeform.h"

#include "review/sourcefactory.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TWelcomeForm::TWelcomeForm(bool wordAvailable, bool inDesignAvailable, bool inCopyAvailable, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Начнём ... "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* lbl_Choose =
        new QLabel(QStringLiteral("Откуда брать документы (выбор действует до выхода из программы):"), this);
    lbl_Choose->setObjectName(QStringLiteral("lbl_Choose"));
    auto* grp_Servers = new QGroupBox(this);
    grp_Servers->setObjectName(QStringLiteral("grp_Servers"));
    auto* v = new QVBoxLayout(grp_Servers);
    // Makes one radio button and its hint label, adds both to the group's layout, hands the label
    // back through hint and returns the button.
    auto radio = [&](const QString& caption, const char* name, TDOleServer tag, QLabel*& hint,
                     const char* hintName) {
        auto* r = new QRadioButton(caption, grp_Servers);
        r->setObjectName(QString::fromLatin1(name));
        r->setProperty("tag", int(tag));
        // Clicks, arrows and the underlined letters all check the button.
        connect(r, &QRadioButton::toggled, this, [this, tag](bool on) {
            if (on)
                fOleServer = tag;
        });
        hint = new QLabel(SourceKindHint(tag), grp_Servers);
        hint->setObjectName(QString::fromLatin1(hintName));
        // The hint is indented 22 pixels and keeps 4 pixels below it. Its font is 90% of the
        // normal point size, and the button's tooltip repeats its text.
        hint->setContentsMargins(22, 0, 0, 4);
        hint->setForegroundRole(QPalette::PlaceholderText);
        QFont small = hint->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        hint->setFont(small);
        r->setToolTip(hint->text());
        v->addWidget(r);
        v->addWidget(hint);
        return r;
    };
    // The Word choice names what answers for Word here: LibreOffice Writer, or the simulated Word.
    rdb_AServerWord =
        radio(SourceChoiceCaption(osWord), "rdb_AServerWord", osWord, lbl_HintWord, "lbl_HintWord");
    rdb_AServerInDesign = radio(SourceChoiceCaption(osInDesign), "rdb_AServerInDesign", osInDesign,
                                lbl_HintInDesign, "lbl_HintInDesign");
    rdb_AServerInCopy =
        radio(SourceChoiceCaption(osInCopy), "rdb_AServerInCopy", osInCopy, lbl_HintInCopy, "lbl_HintInCopy");
    rdb_DontConnect =
        radio(SourceChoiceCaption(osNone), "rdb_DontConnect", osNone, lbl_HintFiles, "lbl_HintFiles");
    // Disabled hosts stay visible but cannot be chosen; the files choice is never disabled.
    rdb_AServerWord->setEnabled(wordAvailable);
    rdb_AServerInDesign->setEnabled(inDesignAvailable);
    rdb_AServerInCopy->setEnabled(inCopyAvailable);
    btn_Continue = new QPushButton(QStringLiteral("Продолжим"), this);
    btn_Continue->setObjectName(QStringLiteral("btn_Continue"));
    btn_Continue->setDefault(true);
    btn_Continue->setAutoDefault(true);
    connect(btn_Continue, &QPushButton::clicked, this, [this] {
        // A button chosen by its letter checks itself a moment later: an Enter typed at once takes it.
        for (TDOleServer s : {osWord, osInDesign, osInCopy, osNone}) {
            if (ButtonOf(s)->isDown() && ButtonOf(s)->isEnabled())
                fOleServer = s;
        }
        // Only this handler sets fContinueApp, so closing the dialog with the close box or Esc
        // leaves it false.
        fContinueApp = true;
        accept();
    });
    layout->addWidget(lbl_Choose);
    layout->addWidget(grp_Servers);
    layout->addWidget(btn_Continue, 0, Qt::AlignRight);
    // The dialog's size is fixed to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetOleServer(DefaultSelection(wordAvailable, inDesignAvailable, inCopyAvailable));
}

// osNone, and any value outside the listed cases, maps to the files button.
QRadioButton* TWelcomeForm::ButtonOf(TDOleServer value) const {
    switch (value) {
    case osWord:
        return rdb_AServerWord;
    case osInDesign:
        return rdb_AServerInDesign;
    case osInCopy:
        return rdb_AServerInCopy;
    case osNone:
        break;
    }
    return rdb_DontConnect;
}

// fOleServer is set directly because setChecked emits toggled only when the state changes, so an
// already checked button would not update it.
void TWelcomeForm::SetOleServer(TDOleServer value) {
    fOleServer = value;
    QRadioButton* button = ButtonOf(value);
    button->setChecked(true);
    button->setFocus();
}

// Exactly one running host wins; none, or two or more, give files. For example, Word and InCopy
// both running give osNone.
TDOleServer TWelcomeForm::DefaultSelection(bool wordRuns, bool inDesignRuns, bool inCopyRuns) {
    if (inDesignRuns && !wordRuns && !inCopyRuns)
        return osInDesign;
    if (wordRuns && !inDesignRuns && !inCopyRuns)
        return osWord;
    if (inCopyRuns && !inDesignRuns && !wordRuns)
        return osInCopy;
    return osNone;
}
