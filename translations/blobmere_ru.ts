<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>«Я предпочитаю жить в своём маленьком пузыре собственной реальности.»</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Собрано сегодня, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Собрано вчера, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Собрано %1, %2 день назад</numerusform>
            <numerusform>Собрано %1, %2 дня назад</numerusform>
            <numerusform>Собрано %1, %2 дней назад</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL недоступен.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Работает в </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> с использованием %1 потока.</numerusform>
            <numerusform> с использованием %1 потоков.</numerusform>
            <numerusform> с использованием %1 потоков.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Предпросмотр в реальном времени</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>Анимированная сцена заставки: мягкие шары плывут и сливаются друг с другом, а камера кружит вокруг них.</translation>
    </message>
</context>
</TS>
