#pragma once
// The application's compiled settings: feature and debug switches, the parts of the server
// address, page ids, the server's folder, copy, confidentiality, pen, letter and draft kinds with
// their Persian labels, letter action ids, content extensions, delays, sizes and colours, and a
// few small operations on them (server file addresses, joined ids, Solar Hijri date text).
//
// Everything is set once when the program starts; only the server address changes afterwards.
// It sits in the engine, below the application, because the engine reads its switches too.
// The switches are plain statics so that a test can turn one for the length of a test.
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "runtime/core/Value.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class Date;
}

class Constants {
public:
    // ---- switches ----
    static inline bool close_slidermenu_on_any_page_selects = true;
    static inline bool news_keep_image_ratio = true;
    static inline bool debug_activate_version_control = false;
    static inline bool config_fullScreenMailList = true;
    static inline bool update_news_title = false;
    static inline bool debug_dispatchAnyError = true;
    static inline bool prompt_server_errors = true;
    static inline bool debug_skip_intro = false;
    static inline bool debug_dont_hide_empty_menus = false;
    static inline bool debug_show_0_on_boxes = false;
    static inline bool debug_do_not_reload_inboxes = false;
    static inline bool debug_is_not_tablet = true;
    static inline bool debug_do_not_save_cash_at_all = false;
    static inline bool debug_use_default_ip_if_no_ip_entered = true;
    static inline bool controll_current_date_for_erja_dates = false;
    static inline bool openDraftInNewPage = false;
    static inline bool use_fullScreen_erjaPage = true;
    static inline bool show_no_connection_error_on_kartablList = false;
    static inline bool debug_fakeRefers = false;

    // ---- server address parts ----
    static inline const QString http = QStringLiteral("http://");
    /// The server address typed at login; a null text until the SOAP client is first pointed at
    /// a server.
    static inline QString IP;
    static inline const QString port = QStringLiteral("");
    static inline const QString wsdl = QStringLiteral("/services/MobileAppService.svc?singleWsdl");
    static inline const QString defaultIP = QStringLiteral("");
    static inline const QString adressDivider = QStringLiteral("/");

    // ---- page ids ----
    static inline const QString link_mizKar = QStringLiteral("mizKar");
    static inline const QString link_kartabl = QStringLiteral("kartabl");
    static inline const QString link_pishnevis = QStringLiteral("pishnevis");
    static inline const QString link_ersalshodeHa = QStringLiteral("ersalshodeHa");
    static inline const QString link_Allbaygani = QStringLiteral("Allbaygani");
    static inline const QString link_Personalbaygani = QStringLiteral("Personalbaygani");
    static inline const QString link_listAnjamKaar = QStringLiteral("listAnjamKaar");
    static inline const QString link_global_mails = QStringLiteral("mails");
    static inline const QString link_more_on_mail = QStringLiteral("more_on_mail");
    static inline const QString link_new_mail = QStringLiteral("newMail");
    static inline const QString link_jaryankaar = QStringLiteral("jaryankaar");
    static inline const QString link_jostejoo = QStringLiteral("jostejoo");
    static inline const QString link_home = QStringLiteral("home");

    // ---- server folder kinds ----
    static inline const QString folder_Kartabl = QStringLiteral("Inbox");
    static inline const QString folder_SentInbox = QStringLiteral("SentItem");
    static inline const QString folder_PersonalArchive = QStringLiteral("PersonalArchive");
    static inline const QString folder_Archive = QStringLiteral("Archive");
    static inline const QString folder_Draft = QStringLiteral("Draft");

    // ---- letter actions ----
    static inline const QString action_delete = QStringLiteral("del");
    static inline const QString action_replay = QStringLiteral("reply");
    static inline const QString action_attachList = QStringLiteral("attachs");
    static inline const QString action_reply_all = QStringLiteral("replyAll");
    static inline const QString action_yaddashts = QStringLiteral("yaddashts");
    static inline const QString action_archive = QStringLiteral("archive");
    static inline const QString action_follow = QStringLiteral("follow");
    static inline const QString action_fax = QStringLiteral("fax");
    static inline const QString action_remind = QStringLiteral("remind");
    static inline const QString action_fast_archive = QStringLiteral("fast_3");
    static inline const QString action_fast_refers = QStringLiteral("fast_4");
    static inline const QString action_fast_signature = QStringLiteral("fast_5");

    // ---- copy kinds of a referral ----
    static inline const QString copy_type_orginal_id = QStringLiteral("Original");
    static inline const QString copy_type_orginal = QStringLiteral("اصل");
    static inline const QString copy_type_copy_id = QStringLiteral("Copy");
    static inline const QString copy_type_copy = QStringLiteral("رونوشت");
    static inline const QString copy_type_BlindCarbonCopy_id = QStringLiteral("BlindCarbonCopy");
    static inline const QString copy_type_BlindCarbonCopy = QStringLiteral("رونوشت پنهان");

    // ---- confidentiality ----
    static inline const int confidential_no_id = 1;
    static inline const QString confidential_no = QStringLiteral("عادی");
    static inline const int confidential_yes_id = 2;
    static inline const QString confidential_yes = QStringLiteral("محرمانه");

    // ---- pen kinds of a referral text ----
    static inline const QString pen_none = QStringLiteral("None");
    static inline const int pen_none_id = 0;
    static inline const QString pen_slpen = QStringLiteral("SlPen");
    static inline const int pen_slpen_id = 1;
    static inline const QString pen_tabletPen = QStringLiteral("TabletPen");
    static inline const int pen_tabletPen_id = 2;

    // ---- letter types and draft kinds ----
    static inline const QString letterType_None = QStringLiteral("None");
    static inline const QString letterType_external = QStringLiteral("External");
    static inline const QString letterType_indoor = QStringLiteral("Indoor");
    static inline const QString letterType_internal = QStringLiteral("Internal");
    static inline const QString LetterDraftTypeKinds_FileEditor = QStringLiteral("FileEditor");
    static inline const QString LetterDraftTypeKinds_WebEditor = QStringLiteral("WebEditor");
    static inline const QString LetterDraftTypeKinds_Word = QStringLiteral("Word");
    static inline const QString LetterDraftTypeKinds_Doodle = QStringLiteral("Doodle");

    // ---- content extensions ----
    static inline const QString letter_content_type_text = QStringLiteral(".txt");
    static inline const QString letter_content_type_png = QStringLiteral(".png");
    static inline const QString letter_content_type_pdf = QStringLiteral(".pdf");
    static inline const QString letter_content_type_jpg = QStringLiteral(".jpg");

    // ---- joined ids ----
    static inline const QString splitChar = QStringLiteral("_");
    static inline const QString skipChar = QStringLiteral("/");

    /// The body job id with which the server says it could not render a letter.
    static inline const QString pdf_engin_faild_code = QStringLiteral("00000000-0000-0000-0000-000000000000");

    // ---- delays and counts ----
    static inline const double sokhant_rooz_interval = 10000;   // ms
    static inline const double refresh_delay = 30000;           // ms
    static inline const double max_available_mail_minutes = 43200;
    static inline const double max_available_service_data = 5;  // minutes
    static inline const unsigned mails_per_request = 10;
    static inline const double sliderMenu_anim_speed = 4;
    static inline const unsigned yaddashtFieldsHeight = 3;

    /// Between the names of a list shown on one line: a Persian comma after each name.
    static inline const QString namesSeparator = QStringLiteral("، ");

    // ---- sizes and colours ----
    static inline const double popContentWidth = 760;
    static inline const double popContentHeight = 600;
    static inline const double sliderWidth = 600;
    static inline const unsigned color_orange = 0xF46E31;
    static inline const unsigned color_burned_blue = 0x000066;
    static inline const unsigned color_burned_green = 0x009900;
    static inline const unsigned color_burned_red = 0xAA0000;
    static inline const QString version = QStringLiteral("1.0.0");

    // ---- screen rectangles, set by start-up and after every resize ----
    /// The stage in design units, origin 0.
    static inline rt::Rectangle stageSize;
    /// The visible area in main-clip coordinates.
    static inline rt::Rectangle stageRealSize;
    /// The page area: the stage less the top menu. Read before it is set: a 100 by 100
    /// rectangle at the origin, and a trace line.
    static rt::Rectangle pagesSize();
    static void setPagesSize(const rt::Rectangle& r);
    /// Width and height by which the stage exceeds the design size.
    static rt::Rectangle stageDeltaRect();
    static void setStageDeltaRect(const rt::Rectangle& r);

    /// The address in front of every path the server hands out: the scheme, the server address
    /// and the port text. An address typed with "https://" is used as typed; any other gets
    /// "http://" in front.
    static QString serverRoot();
    /// The full address of a server file path; null stays null and the empty text stays empty.
    static QString createImage(const rt::Value& path);

    /// One id from several values: each value's text with "/" written "//" and then "_" written
    /// "/_", joined with "_".
    static QString joinThese(std::initializer_list<rt::Value> items);
    static QString joinThese(const rt::Args& items);
    /// The values of a joined id: "/" takes the next character literally, an unescaped "_" ends a
    /// value. The empty text gives one empty value.
    static QStringList splitThese(const QString& joined);

    /// "year/month/day", then with the time four blanks and "hours:minutes", and with the seconds
    /// ":seconds"; numbers without leading zeros.
    static QString dateToShamsiString(const rt::Date& date, bool withTime = true, bool withSeconds = false);
};
