#pragma once
// CGanttChartFormatDlg ("Gantt Chart Options"): edits the chart style of a Gantt-like chart in
// place (working-time fill, non-working-time fill, time scale, grid and links) so that the chart
// shows every change while "Preview" is checked. A clone taken at opening is put back on Cancel;
// after OK the caller reads it to record the change as one undo command.

#include "widgets/KvtModalDialog.h"

#include <memory>

class CBaseBrushRenderInfo;
class CBrushPatternComboBox;
class CColorComboBox;
class CGanttChartRenderInfo;
class CPenPatternComboBox;
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGraphicsScene;
class QLabel;
class QSlider;
class QSpinBox;
class QTabWidget;

class CGanttChartFormatDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // page: 1 working time, 2 non-working time, 3 time scale, 4 grid and links; else the first.
    CGanttChartFormatDlg(CGanttChartRenderInfo *style, QWidget *parent, int page, QGraphicsScene *scene);
    ~CGanttChartFormatDlg() override;

    // Rejected: the style takes the backup back.
    void done(int result) override;
    // The style as it was when the dialog opened.
    CGanttChartRenderInfo *backup() const { return m_backup.get(); }
    // The process-wide "Preview" flag (set at start, never stored).
    static bool previewFlag();

    // The controls of one brush page (working time, non-working time, time scale).
    struct BrushPage {
        QCheckBox *show = nullptr;  // null on the time-scale page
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
    };

private slots:
    void onUseColorGradientWT(bool checked);
    void onUseColorGradientNWT(bool checked);
    void onUseColorGradientTS(bool checked);
    void onDisplayWT(bool checked);
    void onDisplayNWT(bool checked);
    void onShowVertLines(bool checked);
    void onShowHorzLines(bool checked);
    void onShowScaleSep(bool checked);
    void onShowTickLines(bool checked);
    void onPreviewChecked(bool checked);
    void onStartWTColorChanged();
    void onStartNWTColorChanged();
    void onStartTSColorChanged();
    void onEndWTColorChanged();
    void onEndNWTColorChanged();
    void onEndTSColorChanged();
    void onGridColorChanged();
    void onTSTextColorChanged();
    void onLinksColorChanged();
    void onWTPatternChanged();
    void onNWTPatternChanged();
    void onTSPatternChanged();
    void onGridPatternChanged();
    void onLinksPatternChanged();
    void onDialogBoxClicked(QAbstractButton *button);

private:
    enum PageIndex { WorkingTime = 0, NonWorkingTime = 1, TimeScale = 2 };

    void buildForm();
    QWidget *buildBrushPage(BrushPage &page, const QString &prefix, const QString &showText, const QString &layoutName);
    QWidget *buildGridPage();
    void connectControls();
    void loadControls();
    void loadBrushPage(BrushPage &page, CBaseBrushRenderInfo *brush, bool shown);
    void updateEnableStates(int index);
    CBaseBrushRenderInfo *brushOf(int index) const;
    bool shownFlag(int index) const;
    static QColor startColorOf(const BrushPage &page);
    static QColor endColorOf(const BrushPage &page);
    void useGradient(int index, bool checked);
    void startColorChanged(int index);
    void endColorChanged(int index);
    void patternChanged(int index);
    void redraw();
    void rebuildLinks();

    CGanttChartRenderInfo *m_style;                  // the view's chart style; not owned
    std::unique_ptr<CGanttChartRenderInfo> m_backup; // the style at opening
    QGraphicsScene *m_scene;                         // redrawn for the preview; not owned
    BrushPage m_pages[3];                            // working time, non-working time, time scale
    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_scaleSeparator = nullptr;
    QCheckBox *m_tickLines = nullptr;
    CColorComboBox *m_textColor = nullptr;
    CColorComboBox *m_gridColor = nullptr;
    CPenPatternComboBox *m_gridPattern = nullptr;
    CColorComboBox *m_linksColor = nullptr;
    CPenPatternComboBox *m_linksPattern = nullptr;
    QCheckBox *m_vertLines = nullptr;
    QCheckBox *m_horzLines = nullptr;
    QCheckBox *m_preview = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
