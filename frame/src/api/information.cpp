/*
 * Wraps the module's information object and answers queries by calling straight through to it,
 * copying text results into std::string. Nothing is stored besides the object, so each query
 * reaches the module again. The getters do not check the pointer, so the wrapper must hold an
 * object whenever one is called.
 */
#include "frame/information.h"

namespace dtmframe {

// Takes over ownership; Frame::information passes in the result of a new createInformation call
// each time.
DeviceInformation::DeviceInformation(ModulePtr<IDeviceInformation> object) : m_object(std::move(object)) {}
DeviceInformation::~DeviceInformation() = default;
DeviceInformation::DeviceInformation(DeviceInformation&&) noexcept = default;
DeviceInformation& DeviceInformation::operator=(DeviceInformation&&) noexcept = default;

int DeviceInformation::constant1() const { return m_object->getConstant1(); }
int DeviceInformation::manufacturerId() const { return m_object->getManufacturerId(); }
int DeviceInformation::constant101() const { return m_object->getConstant101(); }
int DeviceInformation::bitmapId() const { return m_object->getBitmapId(); }
// Returning by value gives the caller its own bytes, independent of the string object the module
// handed out.
std::string DeviceInformation::manufacturerName() const { return m_object->getManufacturerName().bytes(); }
int DeviceInformation::identNumber() const { return m_object->getIdentNumber(); }
int DeviceInformation::iconId() const { return m_object->getIconId(); }
int DeviceInformation::largeBitmapId() const { return m_object->getLargeBitmapId(); }
std::string DeviceInformation::deviceName() const { return m_object->getDeviceName().bytes(); }
std::string DeviceInformation::description() const { return m_object->getDescription().bytes(); }
int DeviceInformation::constant21() const { return m_object->getConstant21(); }
std::string DeviceInformation::helpFileName() const { return m_object->getHelpFileName().bytes(); }
// The role goes to the module unchanged, with no range check on this side.
std::string DeviceInformation::roleItemName(int role) const { return m_object->getRoleItemName(role).bytes(); }
std::string DeviceInformation::languageList() const { return m_object->getLanguageList().bytes(); }
std::string DeviceInformation::languageText(const std::string& language) const
{
    // The temporary CStrPP lives until the end of the statement, which covers both the call and
    // the copying of its result.
    return m_object->getLanguageText(CStrPP(language)).bytes();
}
std::string DeviceInformation::specialItemName(int code) const { return m_object->getSpecialItemName(code).bytes(); }
std::string DeviceInformation::moduleBasePath() const { return m_object->getModuleBasePath().bytes(); }
std::string DeviceInformation::modulePath() const { return m_object->getModulePath().bytes(); }
std::string DeviceInformation::versionLabel() const { return m_object->getVersionLabel().bytes(); }
std::string DeviceInformation::version() const { return m_object->getVersion().bytes(); }
std::string DeviceInformation::secondVersion() const { return m_object->getSecondVersion().bytes(); }
std::string DeviceInformation::technicalDescription() const { return m_object->getTechnicalDescription().bytes(); }
std::string DeviceInformation::buildDate() const { return m_object->getBuildDate().bytes(); }

}  // namespace dtmframe
