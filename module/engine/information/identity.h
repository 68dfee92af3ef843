/* The module's identity, written once: the version, the names and the
   maker's strings, and the numbers of the resources. The resource script
   (module/resources/module.rc), the information object and the registration
   all read it, so it holds preprocessor definitions only. */
#ifndef TVQ_ENGINE_INFORMATION_IDENTITY_H
#define TVQ_ENGINE_INFORMATION_IDENTITY_H

#define TVQ_TEXT_(x) #x
#define TVQ_TEXT(x) TVQ_TEXT_(x)

#define TVQ_MODULE_NAME "TVQOVPB15010201"
#define TVQ_MANUFACTURER_NAME "Orvelline"
/* The maker as the string table and the version block name it. */
#define TVQ_MAKER_MARK "ORVELLINE"
#define TVQ_DEVICE_NAME "Kalmora S / QTx x7x / PA / V2.0...V2.2"
#define TVQ_DESCRIPTION "Pressure"
#define TVQ_MANUFACTURER_ID 17
#define TVQ_IDENT_NUMBER 5377

/* The file version, 1.5.153.348. */
#define TVQ_VERSION_MAJOR 1
#define TVQ_VERSION_MINOR 5
#define TVQ_VERSION_BUILD 153
#define TVQ_VERSION_REVISION 348
#define TVQ_VERSION_NUMBERS TVQ_VERSION_MAJOR, TVQ_VERSION_MINOR, TVQ_VERSION_BUILD, TVQ_VERSION_REVISION
#define TVQ_VERSION_JOINED(sep)                                                                  \
    TVQ_TEXT(TVQ_VERSION_MAJOR) sep TVQ_TEXT(TVQ_VERSION_MINOR) sep TVQ_TEXT(TVQ_VERSION_BUILD) \
        sep TVQ_TEXT(TVQ_VERSION_REVISION)
#define TVQ_VERSION_DOTTED TVQ_VERSION_JOINED(".")
#define TVQ_VERSION_COMMAS TVQ_VERSION_JOINED(",")

#define TVQ_VERSION_LABEL "Version:"
#define TVQ_SECOND_VERSION "1.0.1"
#define TVQ_TECHNICAL_DESCRIPTION "1:" TVQ_TEXT(TVQ_MANUFACTURER_ID) ";" TVQ_TEXT(TVQ_IDENT_NUMBER) ",2,1"
#define TVQ_BUILD_DATE "Tue Oct 20 20:26:39 2015"
#define TVQ_HELP_FILE_NAME TVQ_MODULE_NAME ".html"

/* The version block's own texts. */
#define TVQ_FILE_DESCRIPTION "TVQPBAttrCalc"
#define TVQ_ORIGINAL_FILE_NAME TVQ_MODULE_NAME ".dll"
#define TVQ_PRODUCT_NAME "Tessvar generated DTM"
#define TVQ_LEGAL_NOTICE "Copyright (C) " TVQ_MANUFACTURER_NAME

/* The resources, all of language 0x0407 (German, Germany); the version
   block's strings are UTF-16, code page 1200. */
#define TVQ_RESOURCE_LANGUAGE 0x0407
#define TVQ_RESOURCE_CODE_PAGE 1200
#define TVQ_ICON_GROUP_ID 102
#define TVQ_BITMAP_ID 103
#define TVQ_LARGE_BITMAP_ID 104
#define TVQ_MAKER_STRING_ID 1000
#define TVQ_VERSION_BLOCK_ID 1

#endif
