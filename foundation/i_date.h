#pragma once
// The date manager (global dateman): calendar dates, the platform date-time, Julian dates,
// date texts for people and databases, the clock and time zones, seasons and the zodiac;
// and the long time record, a date that can also be "always", "forever" or undefined.
#include <memory>
#include <mutex>
#include <string>

#include "foundation/i_base_types.h"
#include "platform/date_time.h"

// Days since 30 December 1899 00:00 (see plat::DateTime).
using TDateTime = plat::DateTime;
using TSystemTime = plat::SystemTime;

// Julian dates: days since noon of 1 January 4713 BC. JD 0 stands for "always" and
// 1 January 9999 00:00 for "forever". Years are historical: 1 BC is -1, there is no year 0.
constexpr double kJulianAlways = 0.0;
constexpr double kJulianForever = 5373119.5;

class TdateMan;

// A date and time that may also be "always" (the earliest time), "forever" or undefined.
// Its conversions go through the global dateman.
class TlongTime : public TObject {
public:
    // The current universal time.
    TlongTime();

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    double timeZone = 0;  // hours by which the fields are ahead of universal time

    bool always() const { return mode == kAlways; }
    void setAlways(bool value);
    bool forever() const { return mode == kForever; }
    void setForever(bool value);
    bool undefined() const { return fundefined; }
    // SQL timestamp text; empty when undefined. Setting "" makes the record undefined.
    std::string timestamp() const;
    void setTimestamp(const std::string& value);
    TDateTime dateTime() const;
    void setDateTime(TDateTime value);
    // In universal time: the fields less timeZone.
    double julian() const;
    void setJulian(double value);

    std::string LongDateTimeStr() const;
    std::string LongDateStr() const;
    bool Greater(const TlongTime& a) const;
    bool GreaterOrEqual(const TlongTime& a) const;
    // Days by which this record is later than a; ±9999 where always or forever decides.
    double DaysGreaterThan(const TlongTime& a) const;
    void addTime(double days);
    void addMonth(int months);
    double timeInHours() const;
    // The record in universal time, milliseconds 0 (day of week set only when shifted).
    void asSysTime(TSystemTime& sys) const;
    // Copies the fields, the mode and the undefined flag, not timeZone.
    void assign(const TlongTime* source);

private:
    static constexpr int kAlways = 0, kDate = 1, kForever = 2;
    // Negative, zero or positive as this record's date and time is before, at or after a's.
    int compareFields(const TlongTime& a) const;

    int mode = kDate;
    bool fundefined = false;
};

// One zone of the time-zone database.
class Ttz : public TObject {
public:
    std::string id;    // database id, the zone's key name in TimeZones
    int index = 0;     // position in TimeZones
    std::string zone;  // display name: "(UTC+01:00) Europe/Paris", the standard offset
};

// One sign of the zodiac, inclusive of both days.
class Tzodiac : public TObject {
public:
    std::string name;
    char ch = 0;  // the sign's character in a symbol font
    int startmonth = 0, startday = 0, endmonth = 0, endday = 0;
};

class TdateMan : public TObject {
public:
    // Reads the time zones and builds the zodiac.
    TdateMan();
    ~TdateMan() override;
    TdateMan(const TdateMan&) = delete;
    TdateMan& operator=(const TdateMan&) = delete;

    // --- names and calendar arithmetic ---
    std::string DayName(int index) const;    // 0 Monday, wrapped into 0..6
    std::string MonthName(int index) const;  // 0 January .. 11; empty outside
    // Month 1..12 whose name starts with the same three letters as s; -1 when none.
    int StrToMonthNumber(const std::string& s) const;
    // Gregorian rule; negative years have no 29 February.
    static int DaysInMonth(int year, int month);
    static int dayOfyear(int year, int month, int day);
    static int dayOfWeek(int year, int month, int day);  // 0 Sunday .. 6 Saturday
    static int dayOfWeekDt(TDateTime dt);

    // --- Julian dates ---
    static double EncodeJulian(int year, int month, int day, int hour, int minute, int second);
    static double EncodeJulian(int year, int month, int day, double gmt);  // gmt: the time in hours
    double EncodeJulian() const;                                           // of the current fields
    // Rounds to whole seconds; also sets the current fields (fmilli 0). A JD beyond a billion
    // days either way, or not a number, reads as 1 December 2010.
    void DecodeJulian(double jd, int& year, int& month, int& day, int& hour, int& minute, int& second);
    // defaultdate when the date is outside the platform's range.
    void DecodeJulian(double jd, TDateTime& dt);
    void DecodeJulian(double jd);
    // Sets the current fields (fmilli 0).
    double DateTimeToJulian(TDateTime dt);
    // 0 for dates before 30 December 1899.
    static TDateTime DateTimeFromJulian(double jd);
    double NowJD();
    // At midnight, to the nearest second.
    static bool WholeDay(double jd);
    static bool wholeday(const TlongTime& longtime);

    // --- platform date-times ---
    TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) const;
    TDateTime EncodeDateTime() const;  // of the current fields
    // Whole seconds; 1 December 2010 00:00:00 when dt is no date.
    static void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute,
                               int& second);
    void DecodeDateTime(TDateTime dt);  // into the current fields but fmilli

    // --- texts for people ---
    std::string LongDateStr(int year, int month, int day) const;
    std::string shortDateStr(int year, int month, int day) const;
    std::string TimeStr(int hour, int min, int sec) const;
    std::string TimeStr(int hour, int min) const;
    static std::string TimeStrAMPM(int hour, int min, int sec);
    static std::string TimeStrAMPM(int hour, int min);
    std::string LongDateTimestr(int year, int month, int day, int hour, int minute) const;
    std::string LongDateTimestr(int year, int month, int day, int hour, int minute, int second) const;
    std::string LongDateStr(double jd);
    std::string LongDateTimestr(double jd);
    std::string TimeStr(double jd);
    std::string LongDateTimestrDT(TDateTime dt, bool withseconds) const;
    std::string LongDateTimestrDT(TDateTime dt) const;
    std::string LongDateStrDT(TDateTime dt) const;
    std::string shortDateStrDT(TDateTime dt) const;
    // With seconds: rounded to the nearest second; without: the seconds as decoded.
    std::string TimeStrDT(TDateTime dt, bool withseconds) const;
    std::string TimeStrDT(TDateTime dt) const;
    std::string TimeStrDTampm(TDateTime dt, bool withseconds) const;
    std::string TimeStrDTampm(TDateTime dt) const;

    // --- SQL texts: "2010-12-01 00:00:00", "-44-03-15 12:00:00", dates "2010-12-01" ---
    static std::string SQLtimestamp(int year, int month, int day, int hour, int minute, int second);
    std::string SQLtimestamp(double julianDate);
    std::string SQLtimestamp2(double julianDate);  // "Always" and "Forever" by name
    std::string SQLtimestamp();                    // now, local
    static std::string SQLtimestampDT(TDateTime dt);
    std::string SQLdatestamp();  // today, local
    std::string SQLdatestamp(double jd);
    std::string SQLdatestamp2(double jd);
    static std::string SQLdatestampDT(TDateTime dt);
    // Reads a timestamp or date text; sets the current fields.
    double SQLtime(const std::string& value);
    TDateTime SQLtimeDT(const std::string& value);
    static void SQLdate(const std::string& value, int& year, int& month, int& day, int& hour, int& minute,
                        int& second);
    static std::string SQLfriendly(const std::string& SQLstamp);

    // --- clock ---
    // The current universal time; sets the current fields, milliseconds included.
    TSystemTime gmtSystemTime();
    TDateTime GMT();
    // The current time of the computer's zone; sets the current fields.
    TDateTime LocalTime();
    // The owned record set to the current local time.
    TlongTime* localNow();
    // The zones of the database, each line's object a Ttz; read on first use.
    const TStringList& TimeZones() const;
    const std::string& TimeZone() const { return fTZname; }

    // --- conversions; zones are named by database id or Windows key name, and an
    //     unknown name stands for "GMT Standard Time" ---
    // 1 December 2010 00:00 when dt is no date.
    static TSystemTime DateTimeToSysTime(TDateTime dt);
    // Milliseconds ignored; defaultdate for an invalid record.
    TDateTime SysTimeToDateTime(const TSystemTime& sys) const;
    TDateTime SysTimeToLocalTime(const TSystemTime& sys) const;
    TDateTime LocalTimeFromGMT(TDateTime gmtDT) const;
    TDateTime GMTfromLocalTime(const std::string& windowsname, TDateTime localDT) const;
    TDateTime localtimeFromName(const std::string& windowsname, const TSystemTime& sys) const;
    TDateTime localtimeFromName(const std::string& windowsname, TDateTime gmtDt) const;
    // From a universal Julian date; dates before 30 December 1899 become that day.
    TDateTime localtimeFromNameJD(const std::string& windowsname, double gmtJ) const;

    // --- daylight saving ---
    // Whether the zone keeps daylight saving at the universal time gmt; timeDiffHrs is
    // its offset then. Sets lastDaylightBias.
    bool isDaylightSaving(const std::string& windowsname, TDateTime gmt, double& timeDiffHrs);
    bool isDaylightSaving(const std::string& windowsname, TDateTime gmt);
    bool isDaylightSaving(const std::string& windowsname);

    // --- seasons, as universal Julian dates ---
    static double springEquiox(int year);
    static double summerSolstice(int year);
    static double autumnEquiox(int year);
    static double winterSolstice(int year);

    // --- zodiac ---
    // The sign at index modulo 12.
    const Tzodiac* getZodiac(int index) const;
    // Index of the first sign holding that day; -1 when none.
    int ZodiacFromDate(int month, int day) const;

    TDateTime defaultdate;  // 1 December 2010 00:00, the result of a failed conversion
    bool useAmPm = false;
    bool inEnglish = false;
    int lastDaylightBias = 0;  // minutes, negative: -60 for clocks one hour ahead
    // The current fields: the last date decoded or encoded by the operations that say so.
    int fyear = 0, fmonth = 0, fday = 0, fhour = 0, fmin = 0, fsec = 0, fmilli = 0;

private:
    void readTimeZones() const;
    void buildZodiac();
    void setCurrentFields(const TSystemTime& t);
    // Database id of the named zone: its listed id, the zone of a Windows key name, else
    // that of "GMT Standard Time", else "UTC".
    std::string getTzi(const std::string& value) const;
    // The record as a date-time with milliseconds; defaultdate when it is no date.
    TDateTime dateTimeWithMs(const TSystemTime& sys) const;
    // The universal record in the zone of that id, as a date-time with milliseconds.
    TDateTime zoneTimeOf(const std::string& id, const TSystemTime& utc) const;
    static double julianOf(const TSystemTime& sys);

    mutable std::once_flag zonesRead;
    mutable TStringList ftimezones;  // each line's object a Ttz
    std::string fTZname;
    TStringList fzodiac;  // each line's object a Tzodiac
    std::unique_ptr<TlongTime> flocal;
};

extern TdateMan* dateman;
