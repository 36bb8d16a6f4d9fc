#pragma once

// The program's side of the automation object in tests: documents opened
// the way the program opens them under automation, silently.
#include "shell/automation/KervComAuto.h"

#include "app/KervDoc.h"

#include <memory>
#include <vector>

struct AutomationTestHost : IKervAutomationHost
{
    SilentDocUIServices ui;
    std::vector<std::unique_ptr<CKervDoc>> docs;
    int shown = 0;

    CKervDoc* OpenDocument(const QString& path, QString& why) override
    {
        auto doc = std::make_unique<CKervDoc>(&ui);
        doc->SetAutomationMode(true);
        if (!doc->OnOpenDocument(path)) {
            why = doc->OpenFailure();
            return nullptr;
        }
        docs.push_back(std::move(doc));
        return docs.back().get();
    }
    void CloseDocument(CKervDoc& doc) override
    {
        std::erase_if(docs, [&](const auto& d) { return d.get() == &doc; });
    }
    void ShowMainWindow() override { ++shown; }
    bool IsAutomationMode() const override { return true; }
};
