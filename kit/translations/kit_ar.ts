<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>kit</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>نشر</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>إلى:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>نسخة:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>نسخة مخفية:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>الموضوع:</translation>
    </message>
    <message>
        <source>New Message</source>
        <translation>رسالة جديدة</translation>
    </message>
    <message>
        <source>App Store</source>
        <translation>App Store</translation>
    </message>
    <message>
        <source>View in the App Store</source>
        <translation>عرض في App Store</translation>
    </message>
    <message>
        <source>Item %1</source>
        <translation>العنصر %1</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Cannot connect to the App Store.</source>
        <translation>يتعذر الاتصال بـ App Store.</translation>
    </message>
    <message>
        <source>Cannot connect to the store.</source>
        <translation>يتعذر الاتصال بالمتجر.</translation>
    </message>
    <message>
        <source>The draft could not be saved.</source>
        <translation>تعذر حفظ المسودة.</translation>
    </message>
    <message>
        <source>Close Advertisement</source>
        <translation>إغلاق الإعلان</translation>
    </message>
    <message>
        <source>The %1 is too long to hand to a %2.</source>
        <translation>%1 أطول من أن يُسلَّم إلى %2.</translation>
    </message>
    <message>
        <source>No %2 took the %1.</source>
        <translation>لم يستلم أي %2 %1.</translation>
    </message>
    <message>
        <source>post</source>
        <translation>المنشور</translation>
    </message>
    <message>
        <source>App Store page</source>
        <translation>صفحة App Store</translation>
    </message>
    <message>
        <source>message</source>
        <translation>الرسالة</translation>
    </message>
    <message>
        <source>browser</source>
        <translation>متصفح</translation>
    </message>
    <message>
        <source>mail application</source>
        <translation>تطبيق بريد</translation>
    </message>
    <message>
        <source>messaging application</source>
        <translation>تطبيق مراسلة</translation>
    </message>
    <message>
        <source>“%1” is not one %2.</source>
        <translation>“%1” ليس %2 واحدًا.</translation>
    </message>
    <message>
        <source>e-mail address</source>
        <translation>عنوان بريد إلكتروني</translation>
    </message>
    <message>
        <source>telephone number</source>
        <translation>رقم هاتف</translation>
    </message>
</context>
</TS>
