// The module's device information object, with its answers as std::string
// (the module's bytes, Windows-1252; see cp1252ToUtf8).
#pragma once

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "frame/error.h"
#include "frame/module.h"

namespace dtmframe {

class DeviceInformation {
public:
    explicit DeviceInformation(ModulePtr<IDeviceInformation> object);
    ~DeviceInformation();
    DeviceInformation(DeviceInformation&&) noexcept;
    DeviceInformation& operator=(DeviceInformation&&) noexcept;

    int constant1() const;
    int manufacturerId() const;
    int constant101() const;
    int bitmapId() const;
    std::string manufacturerName() const;
    int identNumber() const;
    int iconId() const;
    int largeBitmapId() const;
    std::string deviceName() const;
    std::string description() const;
    int constant21() const;
    std::string helpFileName() const;
    std::string roleItemName(int role) const;
    std::string languageList() const;
    std::string languageText(const std::string& language) const;
    std::string specialItemName(int code) const;
    std::string moduleBasePath() const;
    std::string modulePath() const;
    std::string versionLabel() const;
    std::string version() const;
    std::string secondVersion() const;
    std::string technicalDescription() const;
    std::string buildDate() const;

    // The module's own object.
    IDeviceInformation& object() const { return *m_object; }

private:
    ModulePtr<IDeviceInformation> m_object;
};

// request(), where what the module throws is thrown on as a FrameError that
// names the request and why: "REQUEST failed: CAUSE" (the cause "out of
// memory" for std::bad_alloc, "the module threw" for what is no
// std::exception); a FrameError goes on as it is.
template <class Request>
auto failingAs(const std::string& what, Request&& request) -> decltype(request())
{
    const auto failure = [&](const std::string& cause) { return FrameError(what + " failed: " + cause); };
    try {
        return request();
    } catch (const FrameError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw failure("out of memory");
    } catch (const std::exception& error) {
        throw failure(error.what());
    } catch (...) {
        throw failure("the module threw");
    }
}

// The same for a question to the module: "asking WHAT failed: CAUSE".
template <class Request>
auto asking(const std::string& what, Request&& request) -> decltype(request())
{
    return failingAs("asking " + what, std::forward<Request>(request));
}

// Asks the information object every question that takes no argument, in
// the order `dtmframe info` shows them, and hands each answer to visit with
// the question's name: visit(const char*, int) or visit(const char*, const
// std::string&). What the module throws from an answer names the question
// ("asking the information object for deviceName failed: out of memory").
template <class Visit>
void forEachAnswer(const DeviceInformation& information, Visit&& visit)
{
    const auto ask = [&](const char* name, auto question) {
        visit(name, asking(std::string("the information object for ") + name, [&] { return (information.*question)(); }));
    };
    ask("constant1", &DeviceInformation::constant1);
    ask("manufacturerId", &DeviceInformation::manufacturerId);
    ask("constant101", &DeviceInformation::constant101);
    ask("bitmapId", &DeviceInformation::bitmapId);
    ask("manufacturerName", &DeviceInformation::manufacturerName);
    ask("identNumber", &DeviceInformation::identNumber);
    ask("iconId", &DeviceInformation::iconId);
    ask("largeBitmapId", &DeviceInformation::largeBitmapId);
    ask("deviceName", &DeviceInformation::deviceName);
    ask("description", &DeviceInformation::description);
    ask("constant21", &DeviceInformation::constant21);
    ask("helpFileName", &DeviceInformation::helpFileName);
    ask("languageList", &DeviceInformation::languageList);
    ask("moduleBasePath", &DeviceInformation::moduleBasePath);
    ask("modulePath", &DeviceInformation::modulePath);
    ask("versionLabel", &DeviceInformation::versionLabel);
    ask("version", &DeviceInformation::version);
    ask("secondVersion", &DeviceInformation::secondVersion);
    ask("technicalDescription", &DeviceInformation::technicalDescription);
    ask("buildDate", &DeviceInformation::buildDate);
}

}  // namespace dtmframe
