// The method context the frame hands out for one method run: answers from
// the run's script, works on the frame's data set and device, and records
// every builtin call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/frame_impl.h"

namespace dtmframe {

class MethodContext final : public IMethodExecutionContext {
public:
    MethodContext(Frame::Impl& frame, std::shared_ptr<RunRecord> record, int number);
    ~MethodContext() override;
    MethodContext(const MethodContext&) = delete;
    MethodContext& operator=(const MethodContext&) = delete;

    int beginMethod(int context, IAttributeCalculationHost* host, const CDDDefinition* method,
                    int hostArgument) override;
    void setLocalVariables(CVBCollection* locals) override;
    int getResult() override;
    void reportAbort(int code) override;
    bool hasFailed() override;
    void abortOnError(int code) override;
    int acknowledge(const CStrPP& prompt, const DDLong* ids) override;
    bool addAbortMethod(const CStrPP& method) override;
    bool putFloatValue(const CStrPP& variable, float value) override;
    double getCurrentValue() override;
    float getFloatValue(const CStrPP& variable) override;
    int editVariableValue(const CStrPP& prompt, const DDLong* ids, const CStrPP& variable) override;
    bool putIntValue(const CStrPP& variable, int value) override;
    DDLong getIntValue(const CStrPP& variable) override;
    bool putLongValue(const CStrPP& variable, DDLong value) override;
    DDLong getLongValue(const CStrPP& variable) override;
    void abortMethod() override;
    void checkpoint() override;
    DDLong selectFromList(const CStrPP& prompt, const DDLong* ids, const CStrPP& options) override;
    DDLong getItemId(const CStrPP& item) override;
    void readCommand(const CStrPP& command) override;
    void writeCommand(const CStrPP& command) override;
    void displayMessage(const CStrPP& text, const DDLong* ids) override;

private:
    // Records the call; failed becomes the answer of the next hasFailed.
    void record(const char* name, std::vector<std::string> arguments, std::string answer, bool failed);
    // Counts a call of a builtin that can fail, and answers whether the
    // script makes this call fail. Called once per call.
    bool scriptedFailure(const char* name);
    ScriptedAnswer nextAnswer();
    // The script's answer of a get that failed, if it has one.
    std::optional<DDLong> failedGetAnswer(bool failed) const;
    bool putValue(const char* name, const CStrPP& variable, const CDDCommonVariant& value, std::string shown);
    const CDDCommonVariant* variableValue(const CStrPP& variable) const;
    // A value of the variable as people read it (an unsigned type's value unsigned).
    std::string shownValue(const CStrPP& variable, const CDDCommonVariant& value) const;
    void command(const char* name, const CStrPP& command, CommandDirection direction);

    Frame::Impl& m_frame;
    std::shared_ptr<RunRecord> m_record;
    int m_number;
    bool m_failed = false;
    bool m_aborted = false;
};

}  // namespace dtmframe
