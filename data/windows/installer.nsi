; The Windows installer of Zorbin, made by scripts/windows/package.sh with makensis:
;
;   makensis -DVERSION=1.0.0 -DSIZE_KB=<size of the files> -DICON=<zorbin.ico>
;            -DOUTFILE=<installer.exe> -DINSTALL_LIST=<installed-files.nsh>
;            -DREMOVE_LIST=<removed-files.nsh> installer.nsi
;
; The two lists name the files of the installation one by one (package.sh writes them).
;
; A user installs it for themselves, without administrator rights, into their own programs
; folder; /S installs silently, and /D=FOLDER (last on the command line) chooses the folder. The
; uninstaller removes every file the installer put there and nothing else: the settings in the
; registry and the catalogs the user wrote stay.
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorbin"
!define MENU_FOLDER "$SMPROGRAMS\Zorbin"

Name "Zorbin ${VERSION}"
Caption "Zorbin ${VERSION}"
BrandingText "Zorbin ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zorbin"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1037 "ProductName" "Zorbin"
VIAddVersionKey /LANG=1037 "CompanyName" "Tarnik Information Systems"
VIAddVersionKey /LANG=1037 "LegalCopyright" "Copyright 2026 Tarnik Information Systems"
VIAddVersionKey /LANG=1037 "FileDescription" "Zorbin ${VERSION} setup"
VIAddVersionKey /LANG=1037 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1037 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zorbin.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\doc\manual.html"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages speak Hebrew, right to left.
!insertmacro MUI_LANGUAGE "Hebrew"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Zorbin פועלת על Windows של 64 סיביות בלבד." /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

Section "Zorbin"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    !include "${INSTALL_LIST}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${MENU_FOLDER}"
    CreateShortcut "${MENU_FOLDER}\Zorbin.lnk" "$INSTDIR\zorbin.exe" "" "$INSTDIR\zorbin.exe" 0 \
        SW_SHOWNORMAL "" "קטלוג מוצרים מבסיס הנתונים של הנהלת החשבונות"
    CreateShortcut "${MENU_FOLDER}\מדריך Zorbin.lnk" "$INSTDIR\doc\manual.html"

    ; Apps & features lists the program for its user, with the silent removal.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zorbin"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tarnik Information Systems"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zorbin.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    ; File by file: whatever else the user keeps in these folders stays, and so do the folders.
    !include "${REMOVE_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    Delete "${MENU_FOLDER}\Zorbin.lnk"
    Delete "${MENU_FOLDER}\מדריך Zorbin.lnk"
    RMDir "${MENU_FOLDER}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
