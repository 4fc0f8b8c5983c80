<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>«Я волію жити у власній маленькій бульбашці власної реальності.»</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Зібрано сьогодні, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Зібрано вчора, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Зібрано %1, %2 день тому</numerusform>
            <numerusform>Зібрано %1, %2 дні тому</numerusform>
            <numerusform>Зібрано %1, %2 днів тому</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL недоступний.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Налаштування</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Працює в </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> з використанням %1 потоку.</numerusform>
            <numerusform> з використанням %1 потоків.</numerusform>
            <numerusform> з використанням %1 потоків.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Про програму...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Попередній перегляд наживо</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>Анімована сцена заставки: м’які кулі пливуть і зливаються одна з одною, а камера кружляє навколо них.</translation>
    </message>
</context>
</TS>
