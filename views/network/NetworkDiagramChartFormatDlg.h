#pragma once
// CNetworkDiagramChartFormatDlg ("Network Diagram Options", form "dlgNetworkDChartOptions"):
// edits the live chart style of a network diagram: the background (pattern, one colour or a
// gradient, each colour with its alpha, or "Transparent background", brush style 0) and the
// successor link lines (arrow fill, pen colour, pen pattern). The section of the child link lines
// is part of the form but stays hidden. A clone taken at opening is put back on Cancel; while
// "Preview" (one process-wide flag) is checked the diagram repaints after every change. OK stays
// disabled while a shown section has no colour or no pattern.

#include "widgets/KvtModalDialog.h"

#include <memory>

class CBaseBrushRenderInfo;
class CBaseRenderInfo;
class CBrushPatternComboBox;
class CColorComboBox;
class CNetWorkTaskSceneEx;
class CNetworkDiagramChartRenderInfo;
class CPenPatternComboBox;
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;

class CNetworkDiagramChartFormatDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CNetworkDiagramChartFormatDlg(CNetworkDiagramChartRenderInfo *style, QWidget *parent, CNetWorkTaskSceneEx *scene);
    ~CNetworkDiagramChartFormatDlg() override;

    void setVisible(bool visible) override;
    // Rejected: the style takes the backup back; with "Preview" on the diagram repaints.
    void done(int result) override;
    // The style as it was when the dialog opened.
    CNetworkDiagramChartRenderInfo *backup() const { return m_backup.get(); }
    // The process-wide "Preview" flag (true at start).
    static bool previewEnabled();
    static void setPreviewEnabled(bool enabled);

    // The controls of one section (background, child links, successor links).
    struct Section {
        QGroupBox *group = nullptr;
        QLabel *patternLabel = nullptr;
        CBrushPatternComboBox *pattern = nullptr;
        QCheckBox *gradient = nullptr;
        QLabel *startLabel = nullptr;
        CColorComboBox *startColor = nullptr;
        QLabel *startAlphaLabel = nullptr;
        QSlider *startAlpha = nullptr;
        QSpinBox *startAlphaBox = nullptr;
        QLabel *endLabel = nullptr;
        CColorComboBox *endColor = nullptr;
        QLabel *endAlphaLabel = nullptr;
        QSlider *endAlpha = nullptr;
        QSpinBox *endAlphaBox = nullptr;
        CColorComboBox *penColor = nullptr;        // link sections only
        CPenPatternComboBox *penPattern = nullptr; // link sections only
    };
    enum SectionId { Bkg, Child, Succ };

private slots:
    void onUseColorGradientBkg(bool checked);
    void onUseColorGradientChild(bool checked);
    void onUseColorGradientSucc(bool checked);
    void onStartBkgColorChanged();
    void onStartChildColorChanged();
    void onStartSuccColorChanged();
    void onEndBkgColorChanged();
    void onEndChildColorChanged();
    void onEndSuccColorChanged();
    void onBkgPatternChanged();
    void onChildPatternChanged();
    void onChildPenPatternChanged();
    void onSuccPatternChanged();
    void onSuccPenPatternChanged();
    void onChildPenColorChanged();
    void onSuccPenColorChanged();
    void onDialogBoxClicked(QAbstractButton *button);
    void onPreviewChecked(bool checked);
    void onTransparentBkgChecked(bool checked);

private:
    void buildForm();
    QGroupBox *buildSection(Section &section, const QString &name, const QString &title, const QString &layoutName,
                            const QString &prefix, bool links);
    void connectControls();
    void loadControls();
    // Shows a section's fill: the gradient box, and the pattern or the end colour as it uses.
    void showFill(Section &section, bool gradient, int style);
    void updateBackgroundControls();
    void updateSuccessorControls();
    void updateOkButton();
    // Repaints the background or the links while "Preview" is checked.
    void refreshPreview(bool background);
    CBaseBrushRenderInfo *brushOf(SectionId id) const;
    CBaseRenderInfo *linkOf(SectionId id) const;
    QColor startColor(SectionId id) const;
    QColor endColor(SectionId id) const;
    int pattern(SectionId id) const;
    bool sectionValid(SectionId id, bool transparentAllowed) const;
    void useGradient(SectionId id, bool checked);
    void startColorChanged(SectionId id);
    void endColorChanged(SectionId id);
    void patternChanged(SectionId id);
    void penPatternChanged(SectionId id);
    void penColorChanged(SectionId id);
    QPushButton *okButton() const;

    CNetworkDiagramChartRenderInfo *m_style;                  // live style, not owned
    std::unique_ptr<CNetworkDiagramChartRenderInfo> m_backup; // the style at opening
    CNetWorkTaskSceneEx *m_scene;                             // not owned
    Section m_sections[3];
    QCheckBox *m_transparent = nullptr;
    QCheckBox *m_preview = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_loading = false;  // controls being loaded: the handlers change nothing
};
