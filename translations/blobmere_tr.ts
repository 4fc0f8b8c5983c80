<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>Hakkında</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>“Kendi gerçekliğimin kendi küçük balonunda yaşamayı tercih ederim.”</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Bugün derlendi, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Dün derlendi, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>%1 tarihinde derlendi, %2 gün önce</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL kullanılamıyor.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Sistem: </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform>, %1 iş parçacığı kullanılıyor.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Hakkında...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Canlı önizleme</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>Ekran koruyucunun hareketli sahnesi: kamera etraflarında dönerken süzülen ve birbirinin içinde eriyen yumuşak küreler.</translation>
    </message>
</context>
</TS>
