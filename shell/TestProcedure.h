#pragma once

#include "app/KervDocUIServices.h"
#include "shell/VekTestProcedure.h"

#include <memory>

class CKervDoc;
class KervData;

// Kerv's answers to the batch test: opening, analysing, saving and comparing
// one model. Each model is opened into a document of its own that shows
// nothing, so no question stops the batch; the run mode is the test
// procedure's until the object is destroyed, then as it was.
class CTestProcedure : public Pelix::CVekTestProcedure
{
public:
    CTestProcedure();
    ~CTestProcedure() override;

    int CompareResults(QTextStream& report) override;
    void ListModules(QStringList& modules) override;
    bool RunFile(const QString& path) override;
    void OpenFile(const QString& path) override;
    Pelix::CVuDoc* GetDocument() override;

    // Opens, re-analyses and saves the model; with the sensitivity switch on,
    // adds its line to the table shared by the model's toe-level variants.
    bool AnalyseAndSave(const QString& path);

    // The table of a model: its path up to the first "_Toe", then "_Analyses.txt".
    static QString SensitivityTablePath(const QString& modelPath);
    // The sensitivity line of an analysed model; empty when it has no results
    // or no toe node to report.
    static QString SensitivityLine(const QString& modelPath, const KervData& model);
    static QString SensitivityHeader(const KervData& model);

    // What would have been shown to the user during the run.
    const SilentDocUIServices& Messages() const { return m_ui; }

private:
    bool OpenDocument(const QString& path);
    void CloseDocument();
    void WriteSensitivityLine(const QString& path);

    SilentDocUIServices m_ui;
    std::unique_ptr<CKervDoc> m_pDoc;
    int m_nPreviousRunMode;
};
