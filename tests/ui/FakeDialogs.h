/*
 * Stands in for the dialogs so that tests run without a user. Each question is appended to the
 * list for its kind and answered at once from a public field, which a test sets before it triggers
 * the question and which stays in force until changed. As each kind has its own list, the order
 * between questions of different kinds is not kept.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Dialogs.h"

// Answers the window's dialogs as a test tells it and records what was asked.
class FakeDialogs : public TDialogs {
  public:
    void SetOwner(GtkWindow *owner) override { Owner = owner; }
    bool Confirm(const std::string &message) override {
        Confirmations.push_back(message);
        return ConfirmAnswer;
    }
    bool ConfirmDefaultNo(const std::string &message) override {
        DefaultNoConfirmations.push_back(message);
        return DefaultNoAnswer;
    }
    SaveChangesChoice AskToSaveChanges(const std::string &message) override {
        SaveChangesQuestions.push_back(message);
        return SaveChangesAnswer;
    }
    void ShowMessage(const std::string &message) override { Messages.push_back(message); }
    ExceptionChoice ShowException(const std::string &text) override {
        Exceptions.push_back(text);
        return ExceptionAnswer;
    }
    std::optional<std::string> ChooseFile(const std::string &initialDir,
                                          const std::string &fileName) override {
        ChooserRuns.emplace_back(initialDir, fileName);
        return ChosenFile;
    }

    GtkWindow *Owner = nullptr;
    // Unless a test says otherwise, a plain question is agreed to and one that defaults to no is
    // declined.
    bool ConfirmAnswer = true;
    bool DefaultNoAnswer = false;
    SaveChangesChoice SaveChangesAnswer = SaveChangesChoice::Cancel;
    ExceptionChoice ExceptionAnswer = ExceptionChoice::Ok;
    // Empty until a test sets it, so ChooseFile returns no file by default.
    std::optional<std::string> ChosenFile;

    std::vector<std::string> Confirmations;
    std::vector<std::string> DefaultNoConfirmations;
    std::vector<std::string> SaveChangesQuestions;
    std::vector<std::string> Messages;
    std::vector<std::string> Exceptions;
    // The initial directory, then the file name, of each run.
    std::vector<std::pair<std::string, std::string>> ChooserRuns;
};
