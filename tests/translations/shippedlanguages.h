#ifndef SHIPPEDLANGUAGES_H
#define SHIPPEDLANGUAGES_H

#include <QList>
#include <QString>

// The languages Blobmere's dialogs are translated into, as the tests see
// them: the translation's name, the usual locale a system of that language
// runs in, the settings and About dialogs' titles, Qt's own word for OK, and
// whether the dialogs are mirrored.
struct ShippedLanguage
{
    const char *row;
    const char *language;
    const char *locale;
    const char *settings;
    const char *about;
    const char *ok;
    bool rightToLeft;

    QString settingsTitle() const { return QString::fromUtf8(settings); }
    // "de_DE.UTF-8"
    QString localeName() const { return QString::fromLatin1(locale) + QStringLiteral(".UTF-8"); }
};

inline const QList<ShippedLanguage> &shippedLanguages()
{
    static const QList<ShippedLanguage> languages = {
        { "Arabic", "ar", "ar_EG", "الإعدادات", "حول", "حسنًا", true },
        { "Czech", "cs", "cs_CZ", "Nastavení", "O aplikaci", "OK", false },
        { "German", "de", "de_DE", "Einstellungen", "Über", "OK", false },
        { "Spanish", "es", "es_ES", "Configuración", "Acerca de", "Aceptar", false },
        { "French", "fr", "fr_FR", "Paramètres", "À propos", "OK", false },
        { "Hebrew", "he", "he_IL", "הגדרות", "אודות", "אישור", true },
        { "Italian", "it", "it_IT", "Impostazioni", "Informazioni", "OK", false },
        { "Japanese", "ja", "ja_JP", "設定", "バージョン情報", "OK", false },
        { "Korean", "ko", "ko_KR", "설정", "정보", "확인", false },
        { "Dutch", "nl", "nl_NL", "Instellingen", "Over", "OK", false },
        { "Polish", "pl", "pl_PL", "Ustawienia", "O programie", "OK", false },
        { "Portuguese (Brazil)", "pt_BR", "pt_BR", "Configurações", "Sobre", "OK", false },
        { "Russian", "ru", "ru_RU", "Настройки", "О программе", "OK", false },
        { "Turkish", "tr", "tr_TR", "Ayarlar", "Hakkında", "Tamam", false },
        { "Ukrainian", "uk", "uk_UA", "Налаштування", "Про програму", "OK", false },
        { "Chinese (China)", "zh_CN", "zh_CN", "设置", "关于", "确定", false },
        { "Chinese (Taiwan)", "zh_TW", "zh_TW", "設定", "關於", "確定", false },
    };
    return languages;
}

#endif // SHIPPEDLANGUAGES_H
