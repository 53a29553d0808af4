<?xml version="1.0" encoding="UTF-8"?>
<omap:FeatureCollection xmlns:omap="http://namespaces.os.uk/open/omap/1.0" xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="tile">
<gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::27700"><gml:lowerCorner>530000 180000</gml:lowerCorner><gml:upperCorner>531000 181000</gml:upperCorner></gml:Envelope></gml:boundedBy>
<omap:featureMember><omap:Building gml:id="b1">
<omap:featureCode>15014</omap:featureCode>
<omap:geometry><gml:Surface gml:id="b1s" srsName="urn:ogc:def:crs:EPSG::27700"><gml:patches><gml:PolygonPatch>
<gml:exterior><gml:LinearRing><gml:posList srsDimension="2">530100 180100 530200 180100 530200 180200 530100 180100</gml:posList></gml:LinearRing></gml:exterior>
</gml:PolygonPatch></gml:patches></gml:Surface></omap:geometry>
</omap:Building></omap:featureMember>
<omap:featureMember><omap:Road gml:id="r1">
<omap:featureCode>15720</omap:featureCode>
<omap:distinctiveName>High Street</omap:distinctiveName>
<omap:classification>Main Road</omap:classification>
<omap:roadNumber>A1</omap:roadNumber>
<omap:geometry><gml:LineString gml:id="r1l" srsName="urn:ogc:def:crs:EPSG::27700"><gml:posList srsDimension="2">530000 180000 530500.5 180500.25 531000 181000</gml:posList></gml:LineString></omap:geometry>
</omap:Road></omap:featureMember>
<omap:featureMember><omap:NamedPlace gml:id="n1">
<omap:featureCode>15803</omap:featureCode>
<omap:distinctiveName>Marsh End</omap:distinctiveName>
<omap:fontHeight>Large</omap:fontHeight>
<omap:textOrientation>12.5</omap:textOrientation>
<omap:geometry><gml:Point gml:id="n1p" srsName="urn:ogc:def:crs:EPSG::27700"><gml:pos>530300 180700</gml:pos></gml:Point></omap:geometry>
</omap:NamedPlace></omap:featureMember>
</omap:FeatureCollection>
